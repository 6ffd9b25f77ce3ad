#include "conventions.h"

#include "db_grid.h"
#include "translation.h"
#include "platform/core/steps.h"
#include "platform/printing/printer_object.h"

#include <QApplication>
#include <climits>
#include <QEvent>
#include <QFontDatabase>
#include <QPointer>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace vw::forms {

namespace {

// A modal window that the window manager minimises takes its owner with it and, with no task
// bar to bring it back, leaves a run that looks hung: it is shown again at once.
class ModalStaysShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal() && (w->windowState() & Qt::WindowMinimized)) {
                QPointer<QWidget> guarded(w);
                QMetaObject::invokeMethod(
                    this,
                    [guarded] {
                        if (!guarded || !(guarded->windowState() & Qt::WindowMinimized)) return;
                        guarded->setWindowState(guarded->windowState() & ~Qt::WindowMinimized);
                        guarded->show();
                        guarded->raise();
                        guarded->activateWindow();
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

void keepModalWindowsShown() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    static constexpr const char* kInstalled = "vw_modal_stays_shown";
    if (!app || app->property(kInstalled).toBool()) return;
    app->installEventFilter(new ModalStaysShown(app));
    app->setProperty(kInstalled, true);
}

QFont formFont() { return QFont(QStringLiteral("MS Sans Serif"), 12); }

QFont formFont(double points, bool bold, bool underline) {
    QFont f = formFont();
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

void setFieldBoxes(QWidget* form, const std::vector<std::pair<QString, QString>>& fieldToBox) {
    QVariantMap m;
    for (const auto& [field, box] : fieldToBox) m.insert(field.toLower(), box);
    form->setProperty("vw_field_boxes", m);
}

QString captionOfBox(QWidget* box) {
    QWidget* form = box->window();
    const QRect b(box->mapTo(form, QPoint(0, 0)), box->size());
    QLabel* left = nullptr;
    QLabel* above = nullptr;
    int leftEdge = INT_MIN, aboveEdge = INT_MIN;
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(form) || l->text().trimmed().isEmpty()) continue;
        const QRect r(l->mapTo(form, QPoint(0, 0)), l->size());
        const int cy = r.center().y();
        if (cy >= b.top() && cy <= b.bottom() && r.right() <= b.left() + 4 && r.right() > leftEdge) {
            left = l;
            leftEdge = r.right();
        } else if (r.bottom() <= b.top() + 4 && r.right() >= b.left() && r.left() <= b.right() && r.bottom() > aboveEdge &&
                   b.top() - r.bottom() < 2 * b.height()) {
            above = l;
            aboveEdge = r.bottom();
        }
    }
    QLabel* l = left ? left : above;
    return l ? QString(l->text()).remove(u'&').trimmed() : QString();
}

namespace {

constexpr const char* kFitScroll = "vw_fit_scroll";

// The form in front: a dialog, or the active child window of the main window.
QWidget* formInFront() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) return nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(w))
        if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget()))
            if (QMdiSubWindow* sub = area->activeSubWindow()) return sub->widget();
    return w;
}

QString boxCaptionOfField(const QString& field) {
    QWidget* form = formInFront();
    if (!form) return {};
    const QVariantMap boxes = form->property("vw_field_boxes").toMap();
    if (const auto it = boxes.constFind(field.toLower()); it != boxes.constEnd())
        if (auto* box = form->findChild<QWidget*>(it->toString())) return captionOfBox(box);
    // A grid edited in place: the column of that field, by its heading.
    for (DbGrid* g : form->findChildren<DbGrid*>())
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i).field.compare(field, Qt::CaseInsensitive) == 0) return g->columnCaption(i);
    return {};
}

}  // namespace

void applyFormConventions() {
    vw::fieldBoxCaption() = boxCaptionOfField;
    installFontSubstitutions();
    installQtTranslation();
    QApplication::setFont(formFont());
    // A frame's caption stands on its border, so the controls placed inside from the top keep
    // clear of it, as the forms were laid out.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; "
                                          "margin-top: 0.6em; } "
                                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    keepModalWindowsShown();
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    QSize size = window->frameGeometry().size();
    if (size.isEmpty()) size = window->size();
    window->move(s.left() + (s.width() - size.width()) / 2, s.top() + (s.height() - size.height()) / 2);
}

QScrollArea* scrollInside(QWidget* window, QSize least) {
    if (auto* scroll = window->findChild<QScrollArea*>(QString::fromLatin1(kFitScroll), Qt::FindDirectChildrenOnly))
        return scroll;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("vw_fit_page"));
    const QList<QWidget*> children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (QLayout* l = window->layout()) page->setLayout(l);  // the layout goes with its controls
    for (QWidget* c : children) {
        if (c->isWindow()) continue;
        const QRect g = c->geometry();
        const bool shown = !c->isHidden();
        c->setParent(page);
        c->setGeometry(g);
        c->setVisible(shown);
    }
    if (!least.isEmpty()) {
        page->setMinimumSize(least);
        page->resize(least);
    }
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QString::fromLatin1(kFitScroll));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page scrolls to the control that takes the focus; the area itself is no Tab stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return scroll;
}

void fitToScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame the window system has put around the window, or what one usually adds.
    const QRect frame = window->frameGeometry();
    const int frameW = window->isVisible() && frame.width() > window->width() ? frame.width() - window->width()
                                                                               : 2 * kWindowFrame;
    const int frameH = window->isVisible() && frame.height() > window->height() ? frame.height() - window->height()
                                                                                 : kWindowTitleBar + 2 * kWindowFrame;
    const QSize room(area.width() - frameW, area.height() - frameH);
    QSize whole = window->size().expandedTo(window->minimumSize());
    if (window->layout()) whole = whole.expandedTo(window->layout()->minimumSize());
    if (whole.width() <= room.width() && whole.height() <= room.height()) return;

    // Once: the window's controls move into a scrolled page of the window's whole size.
    scrollInside(window, whole);
    window->setMinimumSize(0, 0);
    window->resize(whole.boundedTo(room));
}

void setControlBox(QWidget* window, bool on) {
    const bool visible = window->isVisible();
    Qt::WindowFlags f = window->windowFlags() & Qt::WindowType_Mask;
    if (on) {
        f |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        f |= Qt::CustomizeWindowHint;
        if (!window->windowTitle().isEmpty()) f |= Qt::WindowTitleHint;
    }
    window->setWindowFlags(f);
    if (visible) window->show();
}

}  // namespace vw::forms
