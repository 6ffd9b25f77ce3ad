#include "text_fit.h"

#include <QFontMetrics>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace vw::shell {

namespace {

QRect needed(const QLabel* l, const QFont& font) {
    const QRect r = l->contentsRect();
    const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    return QFontMetrics(font).boundingRect(QRect(0, 0, r.width(), 1 << 20), flags, l->text());
}

bool fitsAt(const QLabel* l, const QFont& font) {
    const QRect r = l->contentsRect();
    const QRect n = needed(l, font);
    return n.width() <= r.width() && n.height() <= r.height();
}

}  // namespace

bool textFits(const QLabel* label) { return fitsAt(label, label->font()); }

void fitLabelText(QLabel* label, int maxHeight, double minPoints) {
    if (label->text().isEmpty() || textFits(label)) return;
    // A taller box, about the same centre, where there is room.
    if (maxHeight > label->height()) {
        const int want = std::min(maxHeight, needed(label, label->font()).height() +
                                                 (label->height() - label->contentsRect().height()));
        if (want > label->height()) {
            QRect g = label->geometry();
            const int centre = g.center().y();
            int top = centre - want / 2;
            if (QWidget* p = label->parentWidget()) top = std::clamp(top, 0, std::max(0, p->height() - want));
            label->setGeometry(g.left(), top, g.width(), want);
        }
        if (textFits(label)) return;
    }
    // A smaller size.
    QFont f = label->font();
    while (!fitsAt(label, f) && f.pointSizeF() > minPoints) f.setPointSizeF(std::max(minPoints, f.pointSizeF() - 0.25));
    label->setFont(f);
    if (textFits(label)) return;
    // Cut short on one line.
    const QString whole = label->text();
    label->setToolTip(whole);
    label->setWordWrap(false);
    QString one = whole;
    one.replace(u'\n', u' ');
    label->setText(QFontMetrics(f).elidedText(one, Qt::ElideRight, label->contentsRect().width()));
}

bool buttonTextFits(const QAbstractButton* b) {
    const QFontMetrics fm(b->font());
    int width = fm.horizontalAdvance(b->text());
    // An option button or check box: its mark and the gap before the text.
    if (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b))
        width = b->sizeHint().width();
    return fm.height() <= b->height() && width <= b->width();
}

void fitButtonText(QAbstractButton* button, double minPoints) {
    QFont f = button->font();
    while (!buttonTextFits(button) && f.pointSizeF() > minPoints) {
        f.setPointSizeF(std::max(minPoints, f.pointSizeF() - 0.25));
        button->setFont(f);
    }
}

}  // namespace vw::shell
