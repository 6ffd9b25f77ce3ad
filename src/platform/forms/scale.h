#pragma once

#include <QRect>

class QWidget;

namespace vw::forms {

// Coordinate units of forms and picture boxes. Fonts are never scaled: they stay in points.
enum class ScaleMode { Twips, Millimetres };

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kTwipsPerMillimetre = kTwipsPerInch / kMillimetresPerInch;  // about 56.69

// A value in the unit as twips, and back.
double toTwips(double value, ScaleMode unit);
double fromTwips(double twips, ScaleMode unit);

// Twips to whole pixels at a logical DPI, rounded to the nearest pixel, and back.
int twipsToPixels(double twips, double dpi);
double pixelsToTwips(int pixels, double dpi);

// The same at the logical DPI of the screen the widget is on (across for x and widths,
// down for y and heights).
int twipsToPixelsX(double twips, const QWidget* w);
int twipsToPixelsY(double twips, const QWidget* w);

// A rectangle given in the unit (left, top, width, height) as pixels for the widget's screen.
QRect toPixelRect(double left, double top, double width, double height, ScaleMode unit, const QWidget* w);

// Places a control as a control table gives it: left, top, width, height in twips, within
// its parent. A negative width or height keeps the control's present size.
void placeTwips(QWidget* w, double left, double top, double width = -1, double height = -1);
// The same in any unit.
void place(QWidget* w, ScaleMode unit, double left, double top, double width = -1, double height = -1);
// The inner size of a form, in twips.
void resizeTwips(QWidget* w, double width, double height);

}  // namespace vw::forms
