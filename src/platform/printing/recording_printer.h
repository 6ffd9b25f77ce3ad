#pragma once

#include "printer_object.h"

#include <vector>

namespace vw::printing {

// A printer object that keeps what was printed instead of drawing it, so that tests compare
// positions exactly. Documents and pages are counted from 0.
class RecordingPrinterObject : public PrinterObject {
public:
    struct Text {
        int document = 0;
        int page = 0;
        double xMm = 0.0;  // top-left corner, from the printable area's corner
        double yMm = 0.0;
        PrinterFont font;
        bool transparent = true;
        QString text;  // one line
    };

    explicit RecordingPrinterObject(QString deviceName = QStringLiteral("Recording"),
                                    QSizeF printableMm = QSizeF(210.0, 297.0));

    QString deviceName() const override { return deviceName_; }

    const std::vector<Text>& texts() const { return texts_; }
    // Texts of one document, in the order printed.
    std::vector<Text> textsOf(int document) const;
    int documentsEnded() const { return documentsEnded_; }
    // Pages of each ended document.
    const std::vector<int>& pagesPerDocument() const { return pages_; }
    void clear();

protected:
    void beginDocument() override;
    void drawLine(QPointF topLeftMm, const PrinterFont& font, bool transparent,
                  const QString& line) override;
    void beginNewPage() override;
    void finishDocument() override;
    QSizeF printableSizeMm() const override { return printable_; }

private:
    QString deviceName_;
    QSizeF printable_;
    std::vector<Text> texts_;
    std::vector<int> pages_;
    int documentsEnded_ = 0;
    int page_ = 0;
};

}  // namespace vw::printing
