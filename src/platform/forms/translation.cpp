#include "translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVariant>

namespace vw::forms {

bool installQtTranslation() {
    auto* app = QCoreApplication::instance();
    static constexpr const char* kInstalled = "vw_qt_translation";
    if (!app) return false;
    if (app->property(kInstalled).toBool()) return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral(":/translations/qt_th.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    app->setProperty(kInstalled, true);
    return true;
}

}  // namespace vw::forms
