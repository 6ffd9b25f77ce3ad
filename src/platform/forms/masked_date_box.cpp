#include "masked_date_box.h"

#include "platform/core/error.h"

#include <QMouseEvent>

namespace vw::forms {

MaskedDateBox::MaskedDateBox(QWidget* parent) : QLineEdit(parent) {
    // "0" takes a digit or leaves the place open, so part-typed dates stay as typed.
    setInputMask(QStringLiteral("00/00/0000;_"));
    setMaxLength(10);
    connect(this, &QLineEdit::textChanged, this, [this] { emit changed(); });
}

QString MaskedDateBox::text() const { return displayText(); }

bool MaskedDateBox::fitsMask(const QString& text) {
    if (text.isEmpty()) return true;
    if (text.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        if (i == 2 || i == 5) {
            if (c != u'/') return false;
        } else if (!(c == promptChar() || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

void MaskedDateBox::setText(const QString& text) {
    if (!fitsMask(text)) vw::raiseRuntime(vw::err::InvalidPropertyValue, text);
    QLineEdit::setText(text.isEmpty() ? emptyText() : text);
}

int MaskedDateBox::firstOpenPlace() const { return static_cast<int>(displayText().indexOf(promptChar())); }

void MaskedDateBox::toFirstOpenPlace() {
    const int open = firstOpenPlace();
    if (open >= 0 && !hasSelectedText()) setCursorPosition(open);
}

void MaskedDateBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || (e->modifiers() & Qt::ShiftModifier)) return;
    // A third click selects the whole text; in a box not yet full that is no choice to keep.
    if (firstOpenPlace() >= 0 && hasSelectedText() && selectedText().size() == displayText().size()) deselect();
    toFirstOpenPlace();
}

void MaskedDateBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier)) toFirstOpenPlace();
}

void MaskedDateBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton || firstOpenPlace() < 0) return;
    deselect();
    toFirstOpenPlace();
}

QString MaskedDateBox::clipText() const {
    QString out;
    for (QChar c : displayText())
        if (c.isDigit()) out += c;
    return out;
}

}  // namespace vw::forms
