#pragma once

#include "renderer.h"

#include <QFrame>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vw::printing {
class PrinterObject;
}

namespace vw::sticker_print {

// The count box's rule: whole numbers from 1 to 9999; anything else gives nothing.
std::optional<int> ParseSheetCount(const QString& text);
QString sheetCountMessage();
QString noPrinterMessage();  // no sticker printer installed or chosen
// The leading number of a text, 0 when it has none (as the two-per-print switch reads it).
double leadingNumber(const QString& text);
// The progress texts.
QString printingProgressText(int sheet);
// Whether a sheet can be printed at all; the reason when it cannot (shown before the run).
std::optional<QString> UndrawableSheetReason(RendererState& s);

// The print panel CountPrint: the sheet count, the sticker code, two stickers at a time
// (repack screen only), print and cancel. It draws with the renderers on its screen's state
// and prints one document (one print job) per sheet.
class PrintPanel : public QFrame {
    Q_OBJECT
public:
    PrintPanel(RendererState& state, QWidget* parent);

    QLineEdit* countBox() const { return count_; }
    QCheckBox* twoPerPrintBox() const { return twoPerPrint_; }  // null on the extended screen
    QComboBox* codeList() const { return codes_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* progressLabel() const { return dispStat_; }

    // The codes of the list (sorted), as the screen fills it when it loads.
    void setCodes(const QStringList& codes);
    // Where AmountPrint is written; the application folder's vantrelw.ini unless set.
    void setIniPath(const QString& path) { iniPath_ = path; }
    // The printer the sheets go to; the application's printer object unless set.
    void setPrinter(std::function<vw::printing::PrinterObject&()> printer) { printer_ = std::move(printer); }
    // Called after each sheet has gone out, with its number; for progress and tests.
    std::function<void(int)> afterSheet;

    void Check1_Click();
    void Combo1_Click();
    void Command_Click(int index);

    bool running() const { return running_; }
    // The last print run: sheets sent, and whether it was cancelled or refused before it started.
    struct Run {
        int printed = 0;
        bool cancelled = false;
        bool refused = false;
    };
    const Run& lastRun() const { return lastRun_; }

signals:
    void closed();

private:
    void print();
    void close();
    vw::printing::PrinterObject& printerObject();

    RendererState& s_;
    QLineEdit* count_ = nullptr;
    QCheckBox* twoPerPrint_ = nullptr;
    QComboBox* codes_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* dispStat_ = nullptr;
    QString iniPath_;
    std::function<vw::printing::PrinterObject&()> printer_;
    bool running_ = false;
    bool cancelRequested_ = false;
    Run lastRun_;
};

}  // namespace vw::sticker_print
