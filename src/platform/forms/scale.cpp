#include "scale.h"

#include <QWidget>
#include <cmath>

namespace vw::forms {

double toTwips(double value, ScaleMode unit) {
    return unit == ScaleMode::Millimetres ? value * kTwipsPerMillimetre : value;
}

double fromTwips(double twips, ScaleMode unit) {
    return unit == ScaleMode::Millimetres ? twips / kTwipsPerMillimetre : twips;
}

int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double pixelsToTwips(int pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

int twipsToPixelsX(double twips, const QWidget* w) { return twipsToPixels(twips, w->logicalDpiX()); }
int twipsToPixelsY(double twips, const QWidget* w) { return twipsToPixels(twips, w->logicalDpiY()); }

QRect toPixelRect(double left, double top, double width, double height, ScaleMode unit, const QWidget* w) {
    return QRect(twipsToPixelsX(toTwips(left, unit), w), twipsToPixelsY(toTwips(top, unit), w),
                 twipsToPixelsX(toTwips(width, unit), w), twipsToPixelsY(toTwips(height, unit), w));
}

void place(QWidget* w, ScaleMode unit, double left, double top, double width, double height) {
    const int x = twipsToPixelsX(toTwips(left, unit), w);
    const int y = twipsToPixelsY(toTwips(top, unit), w);
    const int pw = width < 0 ? w->width() : twipsToPixelsX(toTwips(width, unit), w);
    const int ph = height < 0 ? w->height() : twipsToPixelsY(toTwips(height, unit), w);
    w->setGeometry(x, y, pw, ph);
}

void placeTwips(QWidget* w, double left, double top, double width, double height) {
    place(w, ScaleMode::Twips, left, top, width, height);
}

void resizeTwips(QWidget* w, double width, double height) {
    w->resize(twipsToPixelsX(width, w), twipsToPixelsY(height, w));
}

}  // namespace vw::forms
