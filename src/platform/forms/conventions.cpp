#include "conventions.h"

#include "translation.h"
#include "platform/printing/printer_object.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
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

void applyFormConventions() {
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
