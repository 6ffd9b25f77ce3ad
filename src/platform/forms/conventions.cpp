#include "conventions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace vw::forms {

QStringList windowsFaceNames() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")};
}

QString thaiFaceName() {
    static const QStringList preferred = {
        QStringLiteral("Loma"),      QStringLiteral("Garuda"),    QStringLiteral("Tlwg Typo"),
        QStringLiteral("Waree"),     QStringLiteral("Umpush"),    QStringLiteral("Norasi"),
        QStringLiteral("Noto Sans Thai"), QStringLiteral("Sarabun"),
    };
    const QStringList families = QFontDatabase::families();
    for (const QString& f : preferred)
        if (families.contains(f, Qt::CaseInsensitive)) return f;
    for (const QString& f : QFontDatabase::families(QFontDatabase::Thai)) return f;
    return {};
}

void installFontSubstitutions() {
    const QString face = thaiFaceName();
    if (face.isEmpty()) return;
    for (const QString& name : windowsFaceNames()) {
        QFont::removeSubstitutions(name);
        QFont::insertSubstitution(name, face);
    }
}

QFont formFont() { return QFont(QStringLiteral("MS Sans Serif"), 12); }

void applyFormConventions() {
    installFontSubstitutions();
    QApplication::setFont(formFont());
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
