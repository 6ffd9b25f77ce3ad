#include "printer_object.h"

#include "platform/core/error.h"
#include "platform/core/steps.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace vw::printing {

namespace {

// Printer resolution for measuring, so that every device measures alike.
constexpr double MeasureDpi = 1200.0;

const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMetre);
        img.setDotsPerMeterY(dotsPerMetre);
        return img;
    }();
    return device;
}

// Renderers set the same few fonts over and over: the last ones measured are kept, with the
// widths of the lines measured in them. A print run measures the same batch texts on every
// sheet, and shaping Thai text is the dearest part of a sheet.
struct MeasuredFont {
    PrinterFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;
};
std::vector<MeasuredFont> recent;
constexpr qsizetype MaxWidthsPerFont = 1024;

MeasuredFont& measured(const PrinterFont& font) {
    for (MeasuredFont& e : recent)
        if (e.font == font) return e;
    QFont f = toQFont(font);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (recent.size() >= 16) recent.erase(recent.begin());
    recent.push_back({font, QFontMetricsF(f, &measureDevice()), {}});
    return recent.back();
}

const QFontMetricsF& metrics(const PrinterFont& font) { return measured(font).metrics; }

qreal advance(const PrinterFont& font, const QString& line) {
    MeasuredFont& e = measured(font);
    if (const auto it = e.widths.constFind(line); it != e.widths.cend()) return it.value();
    if (e.widths.size() >= MaxWidthsPerFont) e.widths.clear();
    const qreal w = e.metrics.horizontalAdvance(line);
    e.widths.insert(line, w);
    return w;
}

constexpr double pixelsToMm(double px) { return px * 25.4 / MeasureDpi; }

QStringList splitLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

}  // namespace

QString printerErrorDescription(const QString& what, const QString& detail) {
    QString text = what;
    if (!detail.isEmpty()) text += QStringLiteral(" (%1)").arg(detail);
    text += QStringLiteral(" กรุณาตรวจสอบว่าเครื่องพิมพ์เปิดอยู่ ต่อสายไว้ และมีกระดาษ หรือเลือกเครื่องพิมพ์อื่น แล้วลองใหม่");
    return numberedText(text, PrinterErrorNumber);
}

void raisePrinterError(const QString& what, const QString& detail) {
    throw Error(PrinterErrorNumber, printerErrorDescription(what, detail));
}

double unitsPerMillimetre(ScaleMode mode) {
    switch (mode) {
    case ScaleMode::Twips: return 1440.0 / 25.4;
    case ScaleMode::Points: return 72.0 / 25.4;
    case ScaleMode::Inches: return 1.0 / 25.4;
    case ScaleMode::Millimeters: return 1.0;
    case ScaleMode::Centimeters: return 0.1;
    }
    return 1.0;
}

QFont toQFont(const PrinterFont& font) {
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    if (font.stretch != 100) f.setStretch(font.stretch);
    return f;
}

int fittingStretch(double room, const std::function<double(int)>& widthAt) {
    const double natural = widthAt(100);
    if (room <= 0 || natural <= room) return 100;
    // Qt draws a stretch by whole percents: the first guess, then narrower until it fits.
    int stretch = std::clamp(static_cast<int>(100.0 * room / natural), 1, 99);
    while (stretch > 1 && widthAt(stretch) > room) --stretch;
    return stretch;
}

double textWidthMm(const PrinterFont& font, const QString& line) {
    return pixelsToMm(advance(font, line));
}

double lineHeightMm(const PrinterFont& font) { return pixelsToMm(metrics(font).height()); }

double ascentMm(const PrinterFont& font) { return pixelsToMm(metrics(font).ascent()); }

namespace {

// The Windows font names that layouts and forms use.
}  // namespace

QStringList windowsFaceNames() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")};
}

QString thaiFaceName() {
    // Loma is a looped Thai face with a sans-serif Latin, as the Windows Thai system font.
    static const QStringList preferred = {
        QStringLiteral("Loma"),  QStringLiteral("Garuda"), QStringLiteral("Tlwg Typo"),      QStringLiteral("Waree"),
        QStringLiteral("Umpush"), QStringLiteral("Norasi"), QStringLiteral("Noto Sans Thai"), QStringLiteral("Sarabun"),
    };
    const QStringList families = QFontDatabase::families();
    for (const QString& f : preferred)
        if (families.contains(f, Qt::CaseInsensitive)) return f;
    for (const QString& f : QFontDatabase::families(QFontDatabase::Thai)) return f;
    return {};
}

void installFontSubstitutions() {
    const QString face = thaiFaceName();
    if (face.isEmpty()) return;
    for (const QString& name : windowsFaceNames()) {
        QFont::removeSubstitutions(name);
        QFont::insertSubstitution(name, face);
    }
    recent.clear();  // measured before: maybe with another face
}

QStringList PrinterObject::fonts() const {
    QStringList all = QFontDatabase::families();
    for (const QString& name : windowsFaceNames())
        if (!QFont::substitutes(name).isEmpty()) all << name;
    all.sort(Qt::CaseInsensitive);
    all.removeDuplicates();
    return all;
}

void PrinterObject::setScaleMode(ScaleMode mode) {
    const double factor = unitsPerMillimetre(mode) / unitsPerMillimetre(scaleMode_);
    x_ = static_cast<float>(x_ * factor);
    y_ = static_cast<float>(y_ * factor);
    scaleMode_ = mode;
}

void PrinterObject::setFont(const PrinterFont& font) {
    setFontSize(font.size);
    font_ = font;
}

void PrinterObject::setFontSize(float points) {
    if (!(points > 0.0f && points <= 2160.0f))
        raiseRuntime(InvalidPropertyValue, QStringLiteral("ขนาดตัวอักษร %1 จุด").arg(points));
    font_.size = points;
}

void PrinterObject::ensureDocument() {
    if (!documentOpen_) {
        beginDocument();
        documentOpen_ = true;
        pageBreakPending_ = false;
    }
}

void PrinterObject::print(const QString& text) { printLines(text, nullptr); }

void PrinterObject::printWithin(const QString& text, float right) { printLines(text, &right); }

void PrinterObject::printLines(const QString& text, const float* right) {
    ensureDocument();
    if (pageBreakPending_) {
        beginNewPage();
        pageBreakPending_ = false;
    }
    const double perMm = unitsPerMillimetre(scaleMode_);
    const double lineMm = lineHeightMm(font_);
    double xMm = x_ / perMm;
    double yMm = y_ / perMm;
    for (const QString& line : splitLines(text)) {
        PrinterFont font = font_;
        if (right)
            font.stretch = fittingStretch(*right / perMm - xMm, [&](int stretch) {
                PrinterFont at = font_;
                at.stretch = stretch;
                return textWidthMm(at, line);
            });
        drawLine(QPointF(xMm, yMm), font, transparent_, line);
        xMm = 0.0;
        yMm += lineMm;
    }
    x_ = 0.0f;
    y_ = static_cast<float>(yMm * perMm);
}

float PrinterObject::textWidth(const QString& text) const {
    double widest = 0.0;
    for (const QString& line : splitLines(text)) widest = std::max(widest, textWidthMm(font_, line));
    return static_cast<float>(widest * unitsPerMillimetre(scaleMode_));
}

float PrinterObject::textHeight(const QString& text) const {
    const auto lines = splitLines(text).size();
    return static_cast<float>(lines * lineHeightMm(font_) * unitsPerMillimetre(scaleMode_));
}

float PrinterObject::scaleWidth() const {
    return static_cast<float>(printableSizeMm().width() * unitsPerMillimetre(scaleMode_));
}

float PrinterObject::scaleHeight() const {
    return static_cast<float>(printableSizeMm().height() * unitsPerMillimetre(scaleMode_));
}

void PrinterObject::newPage() {
    ensureDocument();
    // The break is made when output follows, so a document never ends on an empty page.
    if (pageBreakPending_) beginNewPage();
    pageBreakPending_ = true;
}

void PrinterObject::endDoc() {
    if (!documentOpen_) return;
    // Closed first: a failing job must not leave the next print inside this document.
    documentOpen_ = false;
    pageBreakPending_ = false;
    finishDocument();
}

void PrinterObject::endDocQuietly() noexcept {
    try {
        endDoc();
    } catch (const std::exception& e) {
        reportFailure(e);
    } catch (...) {
    }
}

}  // namespace vw::printing
