#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace vw::forms {

// The Windows face names that forms and sticker layouts use.
QStringList windowsFaceNames();  // "MS Sans Serif", "Microsoft Sans Serif"
// The installed face with Thai letters they are shown in ("Loma" from fonts-thai-tlwg when
// present); empty when no such face is installed.
QString thaiFaceName();
// Maps the Windows names to the Thai face, so that any font asked by those names shows Thai.
void installFontSubstitutions();

// The forms' font: "MS Sans Serif" 12 point.
QFont formFont();

// What the application calls once at start, before any form: the font mapping and the
// forms' font as the application's font.
void applyFormConventions();

// Places a window at the centre of its screen:
// left = (screen width - window width) / 2, top = (screen height - window height) / 2.
void centreOnScreen(QWidget* window);

// A top-level window with or without its title-bar buttons (close, minimise, maximise) and
// system menu. Without them and with an empty caption it has no title bar at all.
void setControlBox(QWidget* window, bool on);

}  // namespace vw::forms
