#include "conventions.h"

#include "platform/printing/printer_object.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace vw::forms {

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
    QApplication::setFont(formFont());
    // A frame's caption stands on its border, so the controls placed inside from the top keep
    // clear of it, as the forms were laid out.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; "
                                          "margin-top: 0.6em; } "
                                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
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
