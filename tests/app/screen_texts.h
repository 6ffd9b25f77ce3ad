#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace vwtest {

// One text a user reads on a window: where it stands and what it says.
struct ShownText {
    QString where;  // the control's name and what the text is (title, tooltip, heading, ...)
    QString text;
};

// Every text a window shows of its own: titles, captions, buttons, tooltips, menu and
// toolbar items, grid headings. Not what the boxes and grids hold (that is data).
std::vector<ShownText> shownTexts(QWidget* window);

// The English words of a text that the list of texts the design gives does not allow.
QStringList englishWords(const QString& text);

// Controls of a form that stand (partly) outside what the form shows and cannot be scrolled
// to: cut off at its edge. Each as "name (x, y, w, h)".
QStringList cutControls(QWidget* form);

// Grid columns narrower than their heading or than a cell's text, so that the text shows cut:
// each as "grid: column 'heading' w=.. needs .. for 'text'".
QStringList cutGridTexts(QWidget* window);

// Labels and buttons whose own text does not show whole within them at their font (wider
// than the label, or more wrapped lines than it holds): each as "name: 'text' needs w x h in
// w x h".
QStringList cutCaptions(QWidget* window);

}  // namespace vwtest
