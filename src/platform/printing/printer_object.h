#pragma once

#include "platform/core/error.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

namespace vw::printing {

// Error numbers of the printer object, as the classic runtime gives them.
inline constexpr int PrinterErrorNumber = 482;     // "Printer error"
inline constexpr int InvalidPropertyValue = vw::err::InvalidPropertyValue;  // "Invalid property value"

// A printer failure as the user reads it: what failed (`what`, in Thai), what to do, and the
// number; `detail` (the print system's own message, a queue's name) follows for support.
QString printerErrorDescription(const QString& what, const QString& detail = QString());
[[noreturn]] void raisePrinterError(const QString& what, const QString& detail = QString());

// Coordinate units, numbered as the classic ScaleMode values.
enum class ScaleMode { Twips = 1, Points = 2, Inches = 5, Millimeters = 6, Centimeters = 7 };

// Units of the mode in one millimetre.
double unitsPerMillimetre(ScaleMode mode);

// The printer's font: a name beside the size and the four styles.
struct PrinterFont {
    QString name = QStringLiteral("MS Sans Serif");
    float size = 10.0f;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // The letters' width in percent of their own: below 100 a text is drawn condensed.
    int stretch = 100;

    friend bool operator==(const PrinterFont&, const PrinterFont&) = default;
};

// The Qt font that draws a printer font.
QFont toQFont(const PrinterFont& font);

// The stretch (percent, 1 to 100) at which a text ends within `room`: 100 when it fits at its
// own width, and also when there is no room at all (a text placed at or past the edge);
// otherwise the largest whole percent at which `widthAt` measures it within the room.
int fittingStretch(double room, const std::function<double(int stretch)>& widthAt);

// The printer object the renderers and the report engine draw on. Positions are in the
// scale unit from the top-left corner of the printable area. A document starts with the
// first output and ends with endDoc(): one document is one print job.
class PrinterObject {
public:
    virtual ~PrinterObject() = default;
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    virtual QString deviceName() const = 0;
    // Font families that can be named: the installed ones and the substituted Windows names.
    QStringList fonts() const;

    ScaleMode scaleMode() const { return scaleMode_; }
    // Keeps the current position where it is on the paper.
    void setScaleMode(ScaleMode mode);

    float currentX() const { return x_; }
    float currentY() const { return y_; }
    void setCurrentX(float x) { x_ = x; }
    void setCurrentY(float y) { y_ = y; }

    const PrinterFont& font() const { return font_; }
    void setFont(const PrinterFont& font);
    QString fontName() const { return font_.name; }
    void setFontName(const QString& name) { font_.name = name; }
    float fontSize() const { return font_.size; }
    // A size of zero, below or above 2160 points is refused (error 380).
    void setFontSize(float points);
    bool fontBold() const { return font_.bold; }
    void setFontBold(bool on) { font_.bold = on; }
    bool fontItalic() const { return font_.italic; }
    void setFontItalic(bool on) { font_.italic = on; }
    bool fontUnderline() const { return font_.underline; }
    void setFontUnderline(bool on) { font_.underline = on; }
    bool fontStrikethru() const { return font_.strikethrough; }
    void setFontStrikethru(bool on) { font_.strikethrough = on; }
    // Transparent text leaves what lies under it; opaque text is drawn on white.
    bool fontTransparent() const { return transparent_; }
    void setFontTransparent(bool on) { transparent_ = on; }

    // Prints the text with its top-left corner at the current position. Afterwards x is 0
    // and y one line lower per line of the text. A line break starts the next line at x 0.
    void print(const QString& text);
    // The same, each line drawn condensed across where it would run past `right` (in the
    // scale unit, like the current x) so that it ends there: no character is left out. The
    // printer's font is not changed.
    void printWithin(const QString& text, float right);
    // Size of the text in the current font, in the scale unit.
    float textWidth(const QString& text) const;
    float textHeight(const QString& text) const;
    // Size of the printable area in the scale unit.
    float scaleWidth() const;
    float scaleHeight() const;

    // Ends the page; the next output goes on a new one.
    void newPage();
    // Ends the document, which goes out as one print job. Nothing to end: nothing happens.
    void endDoc();
    bool documentOpen() const { return documentOpen_; }

protected:
    PrinterObject() = default;

    // What a device does, in millimetres from the printable area's top-left.
    virtual void beginDocument() = 0;
    virtual void drawLine(QPointF topLeftMm, const PrinterFont& font, bool transparent,
                          const QString& line) = 0;
    virtual void beginNewPage() = 0;
    virtual void finishDocument() = 0;
    virtual QSizeF printableSizeMm() const = 0;

    // For destructors: ends an open document and shows a failure through the message sink.
    void endDocQuietly() noexcept;

private:
    void ensureDocument();
    void printLines(const QString& text, const float* right);

    ScaleMode scaleMode_ = ScaleMode::Twips;
    float x_ = 0.0f;
    float y_ = 0.0f;
    PrinterFont font_;
    bool transparent_ = true;
    bool documentOpen_ = false;
    bool pageBreakPending_ = false;
};

// Maps the Windows font names that layouts and forms use ("MS Sans Serif", "Microsoft Sans
// Serif") to a Thai-capable face. Called once at start; calling it again changes nothing.
// The Windows face names that forms and sticker layouts use, and the installed Thai face
// they are shown and printed in ("Loma" from fonts-thai-tlwg when present).
QStringList windowsFaceNames();
QString thaiFaceName();
// Maps the Windows names to the Thai face; the one place the mapping is made.
void installFontSubstitutions();

// Text measures in millimetres, the same for every device.
double textWidthMm(const PrinterFont& font, const QString& line);
double lineHeightMm(const PrinterFont& font);
double ascentMm(const PrinterFont& font);

}  // namespace vw::printing
