#include "toolbar.h"

#include "control_array.h"
#include "platform/core/error.h"
#include "platform/core/steps.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace vw::forms {

namespace {

[[noreturn]] void raiseIndexOutOfBounds(int index) { raiseRuntime(err::IndexOutOfBounds, QString::number(index)); }

// Each picture is drawn on a 24 x 24 grid and scaled.
void paintPicture(QPainter& g, Picture p) {
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    switch (p) {
    case Picture::Add: {
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(255, 255, 255));
        g.drawRect(QRectF(3.5, 2.5, 13, 17));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(30, 150, 40));
        g.drawRect(QRectF(14, 10, 4, 12));
        g.drawRect(QRectF(10, 14, 12, 4));
        break;
    }
    case Picture::Delete: {
        g.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(5, 5), QPointF(19, 19));
        g.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    }
    case Picture::Save: {
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(40, 80, 170));
        g.drawRect(QRectF(3.5, 3.5, 17, 17));
        g.setBrush(QColor(235, 235, 235));
        g.drawRect(QRectF(7.5, 3.5, 9, 6));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(6.5, 13.5, 11, 7));
        break;
    }
    case Picture::Cancel: {
        g.setPen(QPen(QColor(200, 120, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(Qt::NoBrush);
        g.drawArc(QRectF(5, 5, 14, 14), 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(12, 1.5);
        head.lineTo(17, 5);
        head.lineTo(12, 8.5);
        head.closeSubpath();
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(200, 120, 20));
        g.drawPath(head);
        break;
    }
    case Picture::Exit: {
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(150, 100, 60));
        g.drawRect(QRectF(4.5, 2.5, 10, 19));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(230, 200, 60));
        g.drawEllipse(QPointF(12.5, 12), 1.2, 1.2);
        g.setPen(QPen(QColor(30, 120, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(15, 12), QPointF(22, 12));
        g.drawLine(QPointF(19, 9), QPointF(22, 12));
        g.drawLine(QPointF(19, 15), QPointF(22, 12));
        break;
    }
    case Picture::Print: {
        g.setPen(QPen(ink, 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(6.5, 2.5, 11, 7));
        g.setBrush(QColor(160, 160, 170));
        g.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(6.5, 14.5, 11, 7));
        g.setPen(QPen(ink, 1));
        g.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        g.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
        break;
    }
    case Picture::Report: {
        g.setPen(QPen(ink, 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4.5, 2.5, 15, 19));
        g.setPen(QPen(QColor(40, 80, 170), 1.5));
        for (int y = 7; y <= 17; y += 3) g.drawLine(QPointF(7, y), QPointF(17, y));
        break;
    }
    case Picture::Search: {
        g.setPen(QPen(ink, 2.5));
        g.setBrush(QColor(200, 230, 250));
        g.drawEllipse(QPointF(10, 10), 6, 6);
        g.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    }
    case Picture::Close: {
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(220, 60, 50));
        g.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        g.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(8, 8), QPointF(16, 16));
        g.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    }
    }
}

}  // namespace

QIcon drawPicture(Picture picture, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.scale(size / 24.0, size / 24.0);
    paintPicture(g, picture);
    g.end();
    return QIcon(pm);
}

int ImageList::add(const QIcon& icon) {
    icons_.push_back(icon);
    return static_cast<int>(icons_.size());
}

QIcon ImageList::icon(int index) const {
    if (index < 1 || index > count()) raiseIndexOutOfBounds(index);
    return icons_[index - 1];
}

NumberedToolbar::NumberedToolbar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

int NumberedToolbar::addButton(int imageIndex, const QString& toolTip) {
    if (!images_) raiseIndexOutOfBounds(imageIndex);
    return addButton(images_->icon(imageIndex), toolTip);
}

int NumberedToolbar::addButton(const QIcon& icon, const QString& toolTip) {
    QAction* a = addAction(icon, QString());
    a->setToolTip(toolTip);
    actions_.push_back(a);
    const int index = static_cast<int>(actions_.size());
    a->setObjectName(memberName(QStringLiteral("Button"), index));
    if (QWidget* w = widgetForAction(a)) {
        w->setObjectName(memberName(QStringLiteral("Buttons"), index));
        // As on the screens' toolbars, a click leaves the focus where it is.
        w->setFocusPolicy(Qt::NoFocus);
    }
    connect(a, &QAction::triggered, this, [this, index] { step([&] { emit buttonClick(index); }); });
    return index;
}

QAction* NumberedToolbar::button(int index) const {
    if (index < 1 || index > buttonCount()) raiseIndexOutOfBounds(index);
    return actions_[index - 1];
}

QToolButton* NumberedToolbar::buttonWidget(int index) const {
    return qobject_cast<QToolButton*>(widgetForAction(button(index)));
}

bool NumberedToolbar::isButtonEnabled(int index) const { return button(index)->isEnabled(); }

void NumberedToolbar::setButtonEnabled(int index, bool on) { button(index)->setEnabled(on); }

void NumberedToolbar::setButtonsEnabled(std::initializer_list<int> on, std::initializer_list<int> off) {
    for (int i : on) setButtonEnabled(i, true);
    for (int i : off) setButtonEnabled(i, false);
}

void NumberedToolbar::enableOnly(std::initializer_list<int> on) { enableOnly(std::vector<int>(on)); }

void NumberedToolbar::enableOnly(const std::vector<int>& on) {
    for (int i : on) button(i);  // every index is checked before anything changes
    for (int i = 1; i <= buttonCount(); ++i)
        actions_[i - 1]->setEnabled(std::find(on.begin(), on.end(), i) != on.end());
}

std::vector<int> NumberedToolbar::enabledButtons() const {
    std::vector<int> out;
    for (int i = 1; i <= buttonCount(); ++i)
        if (actions_[i - 1]->isEnabled()) out.push_back(i);
    return out;
}

QString NumberedToolbar::toolTipOf(int index) const { return button(index)->toolTip(); }

void EntryStates::define(EntryState state, std::initializer_list<int> buttonsOn,
                         std::initializer_list<std::pair<QWidget*, bool>> controlsEnabled) {
    StateSetup& s = setups_[static_cast<int>(state)];
    s.defined = true;
    s.buttons.assign(buttonsOn);
    s.controls.clear();
    for (const auto& [w, on] : controlsEnabled) s.controls.emplace_back(QPointer<QWidget>(w), on);
}

void EntryStates::enter(EntryState state) {
    const StateSetup& s = setups_[static_cast<int>(state)];
    if (!s.defined) raiseInvalidArgument();
    toolbar_->enableOnly(s.buttons);
    for (const auto& [w, on] : s.controls)
        if (w) w->setEnabled(on);
    current_ = state;
}

}  // namespace vw::forms
