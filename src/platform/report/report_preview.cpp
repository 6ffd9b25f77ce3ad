#include "report_preview.h"

#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "printer_choice.h"
#include "report_render.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vw::report {

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const LaidOutReport> report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), printer_(QPrinter::HighResolution) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_->title);
    resize(900, 1000);

    // Pages are drawn for the screen only; nothing reaches a printer from this one.
    printer_.setOutputFormat(QPrinter::PdfFormat);
    preparePrinter(printer_, *report_);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar"));
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter p(printer);
        paintPages(p, *printer, *report_);
    });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });

    auto add = [&](const char* name, const QString& text, const QKeySequence& key, auto&& slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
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
    bar->addSeparator();
    add("Print", QStringLiteral("พิมพ์"), QKeySequence::Print, [this] { printToDefaultPrinter(); });
    add("SavePdf", QStringLiteral("บันทึกเป็น PDF"), QKeySequence::Save, [this] { saveAsPdf(); });
    add("Close", QStringLiteral("ปิด"), QKeySequence(Qt::Key_Escape), [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);

    preview_->updatePreview();
    updatePageLabel();
}

int ReportPreviewWindow::pageCount() const { return preview_->pageCount(); }

int ReportPreviewWindow::currentPage() const { return preview_->currentPage(); }

void ReportPreviewWindow::goToPage(int page) {
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updatePageLabel();
}

void ReportPreviewWindow::updatePageLabel() {
    pageLabel_->setText(QStringLiteral(" หน้า %1 / %2 ").arg(currentPage()).arg(pageCount()));
}

void ReportPreviewWindow::printToDefaultPrinter() {
    vw::step([this] { printReport(*report_, destinationPrinterName()); });
}

void ReportPreviewWindow::saveAsPdf() {
    FileDialogRequest req;
    req.kind = FileDialogKind::Save;
    req.title = QStringLiteral("บันทึกรายงานเป็น PDF");
    req.directory = QDir::home().filePath(report_->title + QStringLiteral(".pdf"));
    req.filter = QStringLiteral("แฟ้ม PDF (*.pdf)");
    QString path = messages().fileDialog(req);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    vw::step([&] { writePdf(*report_, path); });
}

}  // namespace vw::report
