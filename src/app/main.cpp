#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/forms/qt_message_sink.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrelw"));
    QApplication::setApplicationVersion(QStringLiteral("2.6.4"));

    vw::forms::QtMessageSink sink;
    vw::setMessageSink(&sink);

    const QString folder = vw::appFolderFromArguments(QApplication::arguments());
    if (!vw::step([&] { vw::prepareAppFolder(folder, vw::deliveredFolder()); })) return 1;
    vw::setAppFolder(folder);

    if (!Vantrel_Module::OpenMainDatabase()) return 1;

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("rerudidovururi"));
    w.showMaximized();
    return app.exec();
}
