#include "pdf_printer.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <cups/cups.h>

namespace vw::printing {

QPageLayout defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

PdfPrinterObject::PdfPrinterObject(QString path, QPageLayout layout, QString deviceName)
    : path_(std::move(path)), layout_(std::move(layout)), deviceName_(std::move(deviceName)) {
    layout_.setUnits(QPageLayout::Millimeter);
}

PdfPrinterObject::~PdfPrinterObject() { endDocQuietly(); }

QString PdfPrinterObject::nextFile() const {
    if (path_.contains(QLatin1String("%1"))) return path_.arg(documentsEnded_ + 1);
    return path_;
}

void PdfPrinterObject::documentWritten(const QString&) {}

void PdfPrinterObject::beginDocument() {
    currentFile_ = nextFile();
    // Opened now, as the PDF writer opens it: a file that cannot be written is said at the
    // first output, not at the end of the document.
    QFile file(currentFile_);
    if (!file.open(QIODevice::WriteOnly)) raiseRuntime(err::PathFileAccess, currentFile_);
    drawing_.clear();
}

void PdfPrinterObject::startPainting() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(currentFile_);
    printer->setCreator(QStringLiteral("vantrelw"));
    printer->setPageLayout(layout_);
    printer->setFullPage(true);  // the origin at the paper's corner: margins are added here
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get())) raiseRuntime(err::PathFileAccess, currentFile_);
    painter->setPen(Qt::black);
    painter->setBackground(Qt::white);
    dotsPerMm_ = printer->resolution() / 25.4;
    printer_ = std::move(printer);
    painter_ = std::move(painter);
}

namespace {
// A document longer than a few sheets is painted as it goes, in flat memory, and not kept.
constexpr size_t kMostKept = 2000;
}  // namespace

bool PdfPrinterObject::keep(Drawn d) {
    if (drawing_.size() < kMostKept) {
        drawing_.push_back(std::move(d));
        return true;
    }
    startPainting();
    replay(drawing_);
    drawing_.clear();
    return false;
}

void PdfPrinterObject::replay(const std::vector<Drawn>& drawing) {
    try {
        for (const Drawn& d : drawing) {
            if (d.newPage) beginNewPage();
            else drawLine(d.topLeftMm, d.font, d.transparent, d.line);
        }
    } catch (...) {
        painter_.reset();
        printer_.reset();
        throw;
    }
}

void PdfPrinterObject::drawLine(QPointF topLeftMm, const PrinterFont& font, bool transparent,
                                const QString& line) {
    if (!painter_ && keep({false, topLeftMm, font, transparent, line})) return;  // painted when it ends
    if (line.isEmpty()) return;
    const QMarginsF margins = layout_.margins(QPageLayout::Millimeter);
    const double x = (margins.left() + topLeftMm.x()) * dotsPerMm_;
    const double baseline = (margins.top() + topLeftMm.y() + ascentMm(font)) * dotsPerMm_;
    painter_->setFont(toQFont(font));
    painter_->setBackgroundMode(transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_->drawText(QPointF(x, baseline), line);
}

void PdfPrinterObject::beginNewPage() {
    if (!painter_ && keep({true})) return;
    if (!printer_->newPage()) raisePrinterError(QStringLiteral("เครื่องพิมพ์ %1 ขึ้นหน้าใหม่ไม่ได้").arg(deviceName_));
}

void PdfPrinterObject::finishPainting() {
    const bool written = painter_->end();
    painter_.reset();
    printer_.reset();
    if (!written) raiseRuntime(err::PathFileAccess, currentFile_);
}

void PdfPrinterObject::paintDocument(std::vector<Drawn> drawing) {
    startPainting();
    replay(drawing);
    finishPainting();
    QFile file(currentFile_);
    if (file.open(QIODevice::ReadOnly)) {
        lastBytes_ = file.readAll();
        lastDrawing_ = std::move(drawing);
    }
}

void PdfPrinterObject::finishDocument() {
    std::vector<Drawn> drawing = std::move(drawing_);
    drawing_.clear();
    const bool same = !lastBytes_.isEmpty() && !painter_ && drawing == lastDrawing_;
    if (!same) {
        lastDrawing_.clear();
        lastBytes_.clear();
    }
    if (painter_) {
        finishPainting();
    } else if (same) {
        QFile file(currentFile_);
        const bool written = file.open(QIODevice::WriteOnly) && file.write(lastBytes_) == lastBytes_.size();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) raiseRuntime(err::PathFileAccess, currentFile_);
    } else {
        paintDocument(std::move(drawing));
    }
    ++documentsEnded_;
    lastFile_ = currentFile_;
    documentWritten(currentFile_);
}

QSizeF PdfPrinterObject::printableSizeMm() const {
    return layout_.paintRect(QPageLayout::Millimeter).size();
}

// ---- CUPS ----

QPageLayout CupsPrinterObject::destinationLayout(const QString& destination) {
    QPageLayout layout = defaultPageLayout();
    if (destination.isEmpty()) return layout;
    const QByteArray name = destination.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) return layout;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        // The user's media option, else the destination's media-default (the PPD's page).
        const char* media = cupsGetOption("media", dest->num_options, dest->options);
        if (!media) {
            ipp_attribute_t* deflt = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
            media = deflt ? ippGetString(deflt, 0, nullptr) : nullptr;
        }
        cups_size_t size;
        const bool found = media ? cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media, 0, &size)
                                 : cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size);
        if (found && size.width > 0 && size.length > 0) {
            // CUPS gives hundredths of a millimetre.
            const QSizeF paper(size.width / 100.0, size.length / 100.0);
            const QMarginsF margins(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                                    size.bottom / 100.0);
            // Exact: a label wider than high must not turn into a standard size standing up.
            QPageLayout page(QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            if (page.setMargins(margins)) layout = page;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return layout;
}

CupsPrinterObject::CupsPrinterObject(const QString& destination)
    : PdfPrinterObject(QString(), destinationLayout(destination), destination),
      destination_(destination) {}

CupsPrinterObject::~CupsPrinterObject() { endDocQuietly(); }

void CupsPrinterObject::beginDocument() {
    if (destination_.isEmpty()) raisePrinterError(QStringLiteral("ยังไม่มีเครื่องพิมพ์ที่ติดตั้งหรือเลือกไว้"));
    if (!spoolDir_.isValid()) raiseRuntime(err::PathFileAccess, QDir::tempPath());
    PdfPrinterObject::beginDocument();
}

QString CupsPrinterObject::nextFile() const { return spoolDir_.filePath(QStringLiteral("job.pdf")); }

void CupsPrinterObject::documentWritten(const QString& file) {
    const QByteArray name = destination_.toUtf8();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray title = jobTitle_.toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), path.constData(),
                                   title.constData(), 0, nullptr);
    QFile::remove(file);
    if (job <= 0)
        raisePrinterError(QStringLiteral("ส่งงานพิมพ์ไปที่เครื่องพิมพ์ %1 ไม่สำเร็จ").arg(destination_),
                          QString::fromUtf8(cupsLastErrorString()));
    lastJobId_ = job;
}

}  // namespace vw::printing
