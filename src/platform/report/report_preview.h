#pragma once

#include "report_layout.h"

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace vw {
struct PrintDialogRequest;
}

namespace vw::report {

// The text a print run shows after each page: "ส่งไปพิมพ์แล้ว 2 จาก 5 หน้า".
QString printProgressText(int sent, int total);

// The report on screen: pages one at a time with navigation, zoom, printing through the
// print dialog (asked through the message sink, starting on the report's own printer) and
// saving as PDF. A window of its own, inside the screen's available area, that deletes
// itself when closed, and stays in front after each dialog it opens.
class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(std::shared_ptr<const LaidOutReport> report, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const;  // 1-based
    const LaidOutReport& report() const { return *report_; }
    QPrintPreviewWidget* previewWidget() const { return preview_; }

    void goToPage(int page);
    // The printer the print dialog offers first; empty for the user's default printer.
    void setPrinterName(const QString& name) { printerName_ = name; }
    QString printerName() const { return printerName_; }
    // Asks where to print and prints the chosen pages as one job, page by page, with the
    // pages sent so far shown; the run can be stopped between pages, and the pages sent
    // until then make the job. Returns the pages sent (0 when cancelled in the dialog).
    int print();
    // Stops a print run after the page being sent, as its stop button does.
    void stopPrinting() { stop_ = true; }
    bool printing() const { return printing_; }
    // Called after each page has been sent, with the count so far; for tests.
    std::function<void(int)> afterPage;
    void saveAsPdf();

private:
    // In front again, and active, after a dialog it opened has closed: the window manager
    // gives the activation back to the dialog's owner, which may be the modal dialog that ran
    // the report, and would raise the main window over this one.
    void toFront();
    void updatePageLabel();
    int printPages(const vw::PrintDialogRequest& choice);

    std::shared_ptr<const LaidOutReport> report_;
    QString printerName_;
    bool printing_ = false;
    bool stop_ = false;
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace vw::report
