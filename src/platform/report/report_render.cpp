/*
 * Draws laid-out pages, given in millimetres, onto any paged Qt device: a preview, a printer or a
 * PDF file. PaintContext holds the scale, fonts and text widths for one device, and paint() uses
 * it to turn a page's draw operations into painter calls. The functions taking a LaidOutReport
 * paint pages that already exist. Those taking a Template hand paintingSink() to layoutReport(),
 * so that pages are painted as they are produced. Both kinds check their target first and raise
 * OutputFailed when it cannot be used.
 */
#include "report_render.h"

#include "report_errors.h"
#include "report_fonts.h"

#include "platform/printing/printer_object.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <malloc.h>
#include <memory>

namespace vw::report {

namespace {

// Belongs to one device and one report. fonts, metrics and widths run parallel to the report's
// font list, and DrawOp::font indexes all three, so a font added to the report after construction
// has no entry here.
struct PaintContext {
    double sx = 1, sy = 1;
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    // Reports repeat their texts (units, dates, quantities): each is measured once per font.
    mutable std::vector<QHash<QString, qreal>> widths;

    PaintContext(QPainter& p, const LaidOutReport& r) {
        const QSizeF mm = r.page.sizeMM();
        // Pixels per millimetre, taken separately for the two directions. On an A4 page at 600 dpi
        // both come to about 23.6, since 600 / 25.4 = 23.62.
        sx = p.device()->width() / mm.width();
        sy = p.device()->height() / mm.height();
        fonts.reserve(r.fonts.size());
        for (const auto& f : r.fonts) {
            fonts.push_back(fontFor(f));
            // Measuring against the painter's device gives widths in its pixels, the unit that
            // px() produces, so the two can be compared directly.
            metrics.emplace_back(fonts.back(), p.device());
        }
        widths.resize(fonts.size());
    }
    qreal width(int font, const QString& text) const {
        auto& cache = widths[font];
        auto it = cache.constFind(text);
        if (it != cache.constEnd()) return it.value();
        const qreal w = metrics[font].horizontalAdvance(text);
        // Bounds the memory that a long report of distinct texts can take: past 20000 entries for
        // a font, new texts are measured on each use and not stored.
        if (cache.size() < 20000) cache.insert(text, w);
        return w;
    }
    QRectF px(const QRectF& mm) const { return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy); }
};

// Operations are drawn in list order, so later ones lie on top. currentFont starts at -1 on each
// call because the painter may still carry a condensed font from the page before.
void paint(QPainter& p, const std::vector<DrawOp>& ops, const PaintContext& c) {
    int currentFont = -1;
    QPen pen(Qt::black);
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawOp::Line:
            // Keeps thin lines visible on coarse devices. A 0.2 mm line is about 4.7 pixels at 600
            // dpi, but at 96 dpi it would be 0.76 and is raised to 1.
            pen.setWidthF(std::max(op.penWidth * c.sx, 1.0));
            p.setPen(pen);
            p.drawLine(QLineF(op.line.x1() * c.sx, op.line.y1() * c.sy, op.line.x2() * c.sx, op.line.y2() * c.sy));
            break;
        case DrawOp::Box:
            pen.setWidthF(std::max(op.penWidth * c.sx, 1.0));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(c.px(op.rect));
            break;
        case DrawOp::Text: {
            if (op.font != currentFont) {
                p.setFont(c.fonts[op.font]);
                currentFont = op.font;
            }
            p.setPen(Qt::black);
            const QRectF rect = c.px(op.rect);
            const QFontMetricsF& fm = c.metrics[op.font];
            int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
            flags |= op.align == Align::Right ? Qt::AlignRight : op.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            // A text wider than its box ends in an ellipsis instead of running over its
            // neighbours; on a label, where every character counts, it is condensed instead.
            QString text = op.text;
            if (c.width(op.font, text) > rect.width()) {
                if (op.condense) {
                    QFont narrow = c.fonts[op.font];
                    // fittingStretch() is given the room available and a function that measures
                    // the text at a trial stretch. The trials work on copies, so the shared font
                    // in the context keeps its own stretch.
                    narrow.setStretch(vw::printing::fittingStretch(rect.width(), [&](int s) {
                        QFont at = c.fonts[op.font];
                        at.setStretch(s);
                        return QFontMetricsF(at, p.device()).horizontalAdvance(text);
                    }));
                    p.setFont(narrow);
                    // The painter now holds the narrowed font. Forgetting the index makes the next
                    // text set its font again, even when it uses the same one.
                    currentFont = -1;
                } else {
                    text = fm.elidedText(text, Qt::ElideRight, rect.width());
                }
            }
            p.drawText(rect, flags, text);
            break;
        }
        }
    }
}

}  // namespace

// Builds a new context per call, so measured widths are shared within the page but not between
// pages; paintPages() keeps one context for the whole report.
void paintPage(QPainter& p, const LaidOutReport& r, int page) {
    const PaintContext c(p, r);
    paint(p, r.pages[page], c);
}

void paintPages(QPainter& p, QPagedPaintDevice& device, const LaidOutReport& r) {
    const PaintContext c(p, r);
    for (int i = 0; i < r.pageCount(); ++i) {
        // The device opens its first page when painting begins, so a new one is asked for from the
        // second page on.
        if (i > 0) device.newPage();
        paint(p, r.pages[i], c);
    }
}

void preparePrinter(QPrinter& printer, const LaidOutReport& r) {
    // Positions count from the paper's corner and px() adds no offset, so the device has to cover
    // the full sheet.
    printer.setFullPage(true);
    printer.setPageLayout(r.page.layout());
    printer.setDocName(r.title);
    printer.setCreator(QStringLiteral("vantrelw"));
}

namespace {

// Each page of a PDF is written through a fresh zlib state of about 260 KB and a read buffer
// of 16 MB, both freed when the page is written. With nothing else held above them, the C
// library gives them back to the system after every page and has them come back zeroed, a
// fault for every 4 KB touched: they are taken from the heap and stay in the process instead
// (the bounds the library itself would move to after the first page).
void keepFreedMemory() {
    // The static makes this run once, though its effect covers the whole process. The 16 MB buffer
    // stays below the 32 MB limit and so comes from the heap; up to 64 MB free at the heap's top
    // is kept. If the first call is refused, the second is not tried.
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    (void)kept;
}

// Paints each page as the layout hands it over; the context is made with the first page,
// when the report's fonts are all known.
PageSink paintingSink(QPainter& p, QPagedPaintDevice& device, std::unique_ptr<PaintContext>& c) {
    keepFreedMemory();
    // The sink holds references to the painter, the device and the caller's context pointer, so
    // all three must outlive the layoutReport() call it is passed to.
    return [&p, &device, &c](const LaidOutReport& r, int page, const std::vector<DrawOp>& ops) {
        if (!c) c = std::make_unique<PaintContext>(p, r);
        if (page > 0) device.newPage();
        paint(p, ops, *c);
    };
}

}  // namespace

LaidOutReport writePdf(const Template& t, const ReportData& d, const QDate& printDate, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty()) raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่ได้ระบุชื่อไฟล์ PDF"));
    // QSaveFile writes to a temporary file and replaces the target at commit(). An error raised
    // before that leaves an existing file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้ (%2)").arg(shown, file.errorString()));
    LaidOutReport laid;
    {
        // The inner scope ends the painter and destroys the writer before commit(), so that the
        // whole PDF has reached the file by then.
        QPdfWriter writer(&file);
        writer.setPageLayout(t.page.layout());
        writer.setResolution(600);
        writer.setTitle(t.title);
        writer.setCreator(QStringLiteral("vantrelw"));
        QPainter p;
        if (!p.begin(&writer)) raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้").arg(shown));
        std::unique_ptr<PaintContext> c;
        laid = layoutReport(t, d, printDate, paintingSink(p, writer, c));
        p.end();
    }
    // Also fails when an earlier write did, for instance on a full disk, so write errors during
    // painting surface here.
    if (!file.commit())
        raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้ (%2)").arg(shown, file.errorString()));
    return laid;
}

LaidOutReport printReport(const Template& t, const ReportData& d, const QDate& printDate, const QString& printerName) {
    if (printerName.isEmpty())
        raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่มีเครื่องพิมพ์ที่ตั้งเป็นเครื่องพิมพ์หลัก"));
    if (QPrinterInfo::printerInfo(printerName).isNull())
        raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่พบเครื่องพิมพ์ %1").arg(printerName));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    // The same settings as preparePrinter() makes, read from the template because the laid-out
    // report does not exist until painting is under way.
    printer.setFullPage(true);
    printer.setPageLayout(t.page.layout());
    printer.setDocName(t.title);
    printer.setCreator(QStringLiteral("vantrelw"));
    QPainter p;
    if (!p.begin(&printer))
        raiseReport(rpterr::OutputFailed, QStringLiteral("เครื่องพิมพ์ %1 ไม่รับงานพิมพ์").arg(printerName));
    std::unique_ptr<PaintContext> c;
    LaidOutReport laid = layoutReport(t, d, printDate, paintingSink(p, printer, c));
    if (!p.end()) raiseReport(rpterr::OutputFailed, QStringLiteral("พิมพ์ที่เครื่องพิมพ์ %1 ไม่สำเร็จ").arg(printerName));
    return laid;
}

void writePdf(const LaidOutReport& r, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty()) raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่ได้ระบุชื่อไฟล์ PDF"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้ (%2)").arg(shown, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(r.page.layout());
        writer.setResolution(600);
        writer.setTitle(r.title);
        writer.setCreator(QStringLiteral("vantrelw"));
        QPainter p;
        if (!p.begin(&writer)) raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้").arg(shown));
        // All pages share one context here, since the fonts of a finished report are known from
        // the start.
        paintPages(p, writer, r);
        p.end();
    }
    if (!file.commit())
        raiseReport(rpterr::OutputFailed, QStringLiteral("เขียนไฟล์ PDF %1 ไม่ได้ (%2)").arg(shown, file.errorString()));
}

void printReport(const LaidOutReport& r, const QString& printerName) {
    if (printerName.isEmpty())
        raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่มีเครื่องพิมพ์ที่ตั้งเป็นเครื่องพิมพ์หลัก"));
    if (QPrinterInfo::printerInfo(printerName).isNull())
        raiseReport(rpterr::OutputFailed, QStringLiteral("ไม่พบเครื่องพิมพ์ %1").arg(printerName));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    preparePrinter(printer, r);
    QPainter p;
    if (!p.begin(&printer))
        raiseReport(rpterr::OutputFailed, QStringLiteral("เครื่องพิมพ์ %1 ไม่รับงานพิมพ์").arg(printerName));
    paintPages(p, printer, r);
    // Failures while the job was being sent show up in the result of end(), after the pages have
    // been painted.
    if (!p.end()) raiseReport(rpterr::OutputFailed, QStringLiteral("พิมพ์ที่เครื่องพิมพ์ %1 ไม่สำเร็จ").arg(printerName));
}

}  // namespace vw::report
