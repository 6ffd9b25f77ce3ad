/*
 * Shows a finished report in its own window and sends it to a printer or a PDF file. The
 * constructor ties the toolbar to a preview widget that asks for pages, which paintPages() draws
 * from the shared report_; page moves from the toolbar go through goToPage(), which refreshes the
 * label. print() collects the choices first and hands them to printPages(), which sends one page
 * at a time and lets events run in between. That is why printing_ bars a second run and stop_
 * carries a stop request into the loop.
 */
#include "report_preview.h"

#include "printer_choice.h"
#include "report_errors.h"
#include "report_render.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace vw::report {

QString printProgressText(int sent, int total) {
    return QStringLiteral("ส่งไปพิมพ์แล้ว %1 จาก %2 หน้า").arg(sent).arg(total);
}

namespace {

// A size that lies inside the screen's available area, its title bar and frame included.
QSize fittedSize(const QWidget* w, QSize wanted) {
    // A widget without a screen falls back to the primary one, and with no screen at all the
    // wanted size stands. With 1366 x 728 available, 900 x 1000 becomes 900 x 680: the width fits
    // within 1366 - 16, the height is cut to 728 - 32 - 16.
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    const QRect area = screen->availableGeometry();
    constexpr int kFrame = 8, kTitle = 32;  // what a window manager adds around the client area
    return wanted.boundedTo(QSize(area.width() - 2 * kFrame, area.height() - kTitle - 2 * kFrame));
}

}  // namespace

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const LaidOutReport> report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), printer_(QPrinter::HighResolution) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_->title);

    // Pages are drawn for the screen only; nothing reaches a printer from this one.
    printer_.setOutputFormat(QPrinter::PdfFormat);
    preparePrinter(printer_, *report_);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar"));
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    // Draws the whole report whenever the preview is regenerated, not just the page in view. The
    // painter ends with the lambda, which completes the last page.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter p(printer);
        paintPages(p, *printer, *report_);
    });
    // updatePageLabel() writes through pageLabel_, which is still null at this point. The label
    // has to exist before updatePreview() is called below.
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });

    auto add = [&](const char* name, const QString& text, const QKeySequence& key, auto&& slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The commands come first: on a narrow screen the bar's end is what goes out of sight.
    add("Print", QStringLiteral("พิมพ์"), QKeySequence::Print, [this] { print(); });
    add("SavePdf", QStringLiteral("บันทึกเป็น PDF"), QKeySequence::Save, [this] { saveAsPdf(); });
    add("Close", QStringLiteral("ปิด"), QKeySequence(Qt::Key_Escape), [this] { close(); });
    bar->addSeparator();
    add("FirstPage", QStringLiteral("หน้าแรก"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(1); });
    add("PreviousPage", QStringLiteral("หน้าก่อน"), QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(pageLabel_);
    add("NextPage", QStringLiteral("หน้าถัดไป"), QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    add("LastPage", QStringLiteral("หน้าสุดท้าย"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { goToPage(pageCount()); });
    bar->addSeparator();
    add("ZoomIn", QStringLiteral("ขยาย"), QKeySequence::ZoomIn, [this] { preview_->zoomIn(); });
    add("ZoomOut", QStringLiteral("ย่อ"), QKeySequence::ZoomOut, [this] { preview_->zoomOut(); });
    add("FitWidth", QStringLiteral("เต็มความกว้าง"), QKeySequence(), [this] { preview_->fitToWidth(); });
    add("FitPage", QStringLiteral("ทั้งหน้า"), QKeySequence(), [this] { preview_->fitInView(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);

    // Generates the pages now instead of at first show, so that pageCount() is right for the label
    // and for a print() on a window not yet shown.
    preview_->updatePreview();
    updatePageLabel();
    resize(fittedSize(this, QSize(std::max(900, bar->sizeHint().width()), 1000)));
}

int ReportPreviewWindow::pageCount() const { return preview_->pageCount(); }

int ReportPreviewWindow::currentPage() const { return preview_->currentPage(); }

void ReportPreviewWindow::goToPage(int page) {
    // The page actions may ask for a page outside the report: 0 becomes 1, and 6 of 5 becomes 5.
    // The inner max keeps the clamp bounds in order when there are no pages.
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageLabel();
}

void ReportPreviewWindow::updatePageLabel() {
    pageLabel_->setText(QStringLiteral(" หน้า %1 / %2 ").arg(currentPage()).arg(pageCount()));
}

void ReportPreviewWindow::toFront() {
    if (!isVisible()) return;
    raise();
    activateWindow();
}

int ReportPreviewWindow::print() {
    // printPages() processes events while it runs, so this can be reached again before the job
    // ends; the second call sends nothing.
    if (printing_) return 0;
    PrintDialogRequest choice;
    // The dialog starts from these values and returns the user's choice in the same object.
    // printerName_ is left as it was, so the next print() offers the same printer first.
    choice.printerName = printerName_.isEmpty() ? destinationPrinterName() : printerName_;
    choice.pageCount = pageCount();
    const bool chosen = messages().printDialog(choice);
    const int sent = chosen ? vw::stepValue([&] { return printPages(choice); }, 0) : 0;
    toFront();
    return sent;
}

int ReportPreviewWindow::printPages(const PrintDialogRequest& choice) {
    const int n = report_->pageCount();
    // Zero or less means no limit at that end. In a 5-page report, 0 to 0 gives 1 to 5, and 4 to 2
    // gives page 4 alone, because the lower bound for the last page is the first.
    const int first = choice.fromPage > 0 ? std::clamp(choice.fromPage, 1, std::max(1, n)) : 1;
    const int last = choice.toPage > 0 ? std::clamp(choice.toPage, first, std::max(1, n)) : n;
    if (n == 0) return 0;
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.outputFile);
    } else {
        if (choice.printerName.isEmpty())
            raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่ได้เลือกเครื่องพิมพ์ กรุณาเลือกเครื่องพิมพ์ในหน้าต่างพิมพ์"));
        if (QPrinterInfo::printerInfo(choice.printerName).isNull())
            raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่พบเครื่องพิมพ์ %1 กรุณาเลือกเครื่องพิมพ์อื่น").arg(choice.printerName));
        printer.setPrinterName(choice.printerName);
    }
    preparePrinter(printer, *report_);
    printer.setCopyCount(std::max(1, choice.copies));
    const QString where = choice.outputFile.isEmpty() ? choice.printerName : choice.outputFile;

    const int total = last - first + 1;
    QProgressDialog progress(printProgressText(0, total), QStringLiteral("หยุดพิมพ์"), 0, total, this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("กำลังพิมพ์รายงาน"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Left on, these two would reset and hide the dialog at the last page, before p.end() has
    // closed the job.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, this, [this] { stop_ = true; });

    printing_ = true;
    stop_ = false;
    // Clears printing_ on a normal return and when an error leaves the function; otherwise print()
    // would answer 0 from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{printing_};
    QPainter p;
    if (!p.begin(&printer))
        raiseReport(rpterr::OutputFailed, QStringLiteral("เครื่องพิมพ์ %1 ไม่รับงานพิมพ์").arg(where));
    int sent = 0;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet. Pages 3 to 5 therefore take two newPage()
        // calls and are painted from indexes 2, 3 and 4.
        if (page > first) printer.newPage();
        paintPage(p, *report_, page - 1);
        ++sent;
        progress.setValue(sent);
        progress.setLabelText(printProgressText(sent, total));
        if (afterPage) afterPage(sent);
        // The stop button is read between pages.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        // Tested after a page is sent, so a run that gets this far sends at least one, and p.end()
        // still closes the job normally.
        if (stop_) break;
    }
    if (!p.end()) raiseReport(rpterr::OutputFailed, QStringLiteral("พิมพ์ที่เครื่องพิมพ์ %1 ไม่สำเร็จ").arg(where));
    return sent;
}

void ReportPreviewWindow::saveAsPdf() {
    FileDialogRequest req;
    req.kind = FileDialogKind::Save;
    req.title = QStringLiteral("บันทึกรายงานเป็น PDF");
    req.directory = QDir::home().filePath(report_->title + QStringLiteral(".pdf"));
    req.filter = QStringLiteral("แฟ้ม PDF (*.pdf)");
    QString path = messages().fileDialog(req);
    if (!path.isEmpty()) {
        // "stock" becomes "stock.pdf", while a name with any suffix, such as "stock.v2", is kept
        // as typed.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
        vw::step([&] { writePdf(*report_, path); });
    }
    toFront();
}

}  // namespace vw::report
