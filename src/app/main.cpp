/*
 * Brings up the desktop program and runs its Qt event loop until the forms end it. Message display
 * comes first, then the application folder, and only then the screens and the start itself. A
 * failure in preparing the folder or in starting gives exit code 1; otherwise the loop's own code
 * is returned.
 */
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/forms/conventions.h"
#include "platform/forms/qt_message_sink.h"
#include "shell/application.h"
#include "register_screens.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrelw"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(vw::shell::kVersionMajor)
                                            .arg(vw::shell::kVersionMinor)
                                            .arg(vw::shell::kVersionRevision));
    // The run ends where the forms end it, not when a window happens to be the last one.
    QApplication::setQuitOnLastWindowClosed(false);

    vw::forms::QtMessageSink sink;
    // Registered by address: the sink is a local of main, so it outlives both FinishRun calls.
    vw::setMessageSink(&sink);
    vw::forms::applyFormConventions();

    const QString folder = vw::appFolderFromArguments(QApplication::arguments());
    if (!vw::step([&] { vw::prepareAppFolder(folder, vw::deliveredFolder()); })) return 1;
    vw::setAppFolder(folder);

    vw::app::RegisterScreens();
    vw::shell::EndOnTerminationSignals();
    if (!vw::shell::StartApplication()) {
        vw::shell::FinishRun();
        return 1;
    }
    const int rc = app.exec();
    vw::shell::FinishRun();
    return rc;
}
