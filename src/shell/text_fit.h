#pragma once

class QAbstractButton;
class QLabel;

namespace vw::shell {

// Whether a label's whole text shows within it at its font: not wider than the label and,
// wrapped or not, no more lines than its height holds.
bool textFits(const QLabel* label);

// Makes a label's text fit where the substitute font is wider than the original: the box
// first grows in height about its centre, up to maxHeight pixels and within its parent;
// then the font is made smaller, down to minPoints; past that the text is cut short with
// "…" and shown whole in the tool tip. A text that fits is left alone.
void fitLabelText(QLabel* label, int maxHeight = 0, double minPoints = 8.0);

// The same for a button's caption: it fits when its line is no taller than the button and,
// with a check box's or option button's mark, no wider. The font is made smaller to fit.
bool buttonTextFits(const QAbstractButton* button);
void fitButtonText(QAbstractButton* button, double minPoints = 8.0);

}  // namespace vw::shell
