#pragma once

#include "printer_object.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace vw::printing {

// The page of a printer object: A4 portrait, printable to the edges.
QPageLayout defaultPageLayout();

// Draws with QPainter on a QPrinter that writes PDF. Each document becomes one file: the
// path as given, or with "%1" in it replaced by the document's number (1, 2, ...), so that
// a run of several jobs keeps every one. What a document of a few sheets draws is painted
// when it ends; a document that draws exactly what the one before it drew (a run of the same
// sheet) is written as that document's file again, without embedding its fonts once more.
class PdfPrinterObject : public PrinterObject {
public:
    explicit PdfPrinterObject(QString path, QPageLayout layout = defaultPageLayout(),
                              QString deviceName = QStringLiteral("PDF"));
    ~PdfPrinterObject() override;

    QString deviceName() const override { return deviceName_; }
    const QPageLayout& pageLayout() const { return layout_; }
    // Documents ended so far, and the file of the last one.
    int documentsEnded() const { return documentsEnded_; }
    QString lastFile() const { return lastFile_; }

protected:
    void beginDocument() override;
    void drawLine(QPointF topLeftMm, const PrinterFont& font, bool transparent,
                  const QString& line) override;
    void beginNewPage() override;
    void finishDocument() override;
    QSizeF printableSizeMm() const override;

    // The file the next document is written to.
    virtual QString nextFile() const;
    // Called with the finished file of each document.
    virtual void documentWritten(const QString& file);

private:
    // One thing a document draws: a line of text, or the start of a new page.
    struct Drawn {
        bool newPage = false;
        QPointF topLeftMm;
        PrinterFont font;
        bool transparent = true;
        QString line;
        friend bool operator==(const Drawn& a, const Drawn& b) {
            return a.newPage == b.newPage && a.topLeftMm.x() == b.topLeftMm.x() && a.topLeftMm.y() == b.topLeftMm.y() &&
                   a.font == b.font && a.transparent == b.transparent && a.line == b.line;
        }
    };
    // Keeps what the open document draws; false when it is painted at once instead.
    bool keep(Drawn d);
    void startPainting();
    void replay(const std::vector<Drawn>& drawing);
    void finishPainting();
    void paintDocument(std::vector<Drawn> drawing);

    QString path_;
    QPageLayout layout_;
    QString deviceName_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;  // only while a document is painted
    double dotsPerMm_ = 0.0;
    int documentsEnded_ = 0;
    QString lastFile_;
    QString currentFile_;
    std::vector<Drawn> drawing_;      // what the open document has drawn so far
    std::vector<Drawn> lastDrawing_;  // what the last painted document drew, and its file
    QByteArray lastBytes_;
};

// Prints on a CUPS destination: each document is drawn into a PDF and handed to CUPS as
// one job. The page and its margins are the destination's defaults.
class CupsPrinterObject : public PdfPrinterObject {
public:
    explicit CupsPrinterObject(const QString& destination);
    ~CupsPrinterObject() override;

    // The name jobs carry in the queue.
    void setJobTitle(const QString& title) { jobTitle_ = title; }
    int lastJobId() const { return lastJobId_; }

    // The destination's default page and margins; A4 without margins when CUPS gives none.
    static QPageLayout destinationLayout(const QString& destination);

protected:
    void beginDocument() override;
    QString nextFile() const override;
    void documentWritten(const QString& file) override;

private:
    QString destination_;
    QString jobTitle_ = QStringLiteral("vantrelw");
    QTemporaryDir spoolDir_;
    int lastJobId_ = 0;
};

}  // namespace vw::printing
