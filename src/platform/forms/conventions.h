#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QScrollArea;
class QWidget;

#include "platform/printing/printer_object.h"

namespace vw::forms {

// The font mapping is the printing layer's, so that screens and paper show the same face.
using vw::printing::installFontSubstitutions;
using vw::printing::thaiFaceName;
using vw::printing::windowsFaceNames;

// The forms' font: "MS Sans Serif" 12 point; or in another size and style, for a label that
// stands out.
QFont formFont();
QFont formFont(double points, bool bold = false, bool underline = false);

// What the application calls once at start, before any form: the font mapping, the forms'
// font as the application's font, and Qt's own texts in Thai.
void applyFormConventions();

// A modal window (a dialog, a message box) minimised by the window manager is shown again:
// the window managers without a task bar would leave it, and the window it blocks, out of
// reach. Part of applyFormConventions; once per application.
void keepModalWindowsShown();

// Places a window at the centre of its screen:
// left = (screen width - window width) / 2, top = (screen height - window height) / 2.
void centreOnScreen(QWidget* window);

// Which box of a form shows which field of its record (field name, any case, to the box's
// objectName): a failure of that field (a text too long for it) is then said naming the box
// by the label beside it. A grid's columns name themselves by their headings.
void setFieldBoxes(QWidget* form, const std::vector<std::pair<QString, QString>>& fieldToBox);
// The label a user reads for a box: the nearest label to its left on its row, else the one
// just above it; "" when there is none.
QString captionOfBox(QWidget* box);

// Makes a window lie inside its screen's available area, title bar and frame included: a
// window larger than the area is made as large as the area, and its controls scroll inside
// it instead of being cut (scrollInside). A window that fits is left as it is. Dialogs do
// this each time they are shown.
void fitToScreen(QWidget* window);
// Moves a window's controls, with its layout, into a page that scrolls inside the window, so
// that the window shows scroll bars whenever it is smaller than the page (its least size, or
// what its layout needs); done once, later calls give the same area. A form shown as a child
// window, whose size the main window decides, calls it on itself once its layout is built.
// The area is no Tab stop.
QScrollArea* scrollInside(QWidget* window, QSize least = {});
// What a window manager adds around a window's client area, as fitToScreen counts it.
inline constexpr int kWindowFrame = 8;
inline constexpr int kWindowTitleBar = 32;

// A top-level window with or without its title-bar buttons (close, minimise, maximise) and
// system menu. Without them and with an empty caption it has no title bar at all.
void setControlBox(QWidget* window, bool on);

}  // namespace vw::forms
