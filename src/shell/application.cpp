#include "application.h"

#include "frm_create_short_cut.h"
#include "main_window.h"
#include "printer_switch.h"
#include "platform/core/steps.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vw::shell {

namespace {
std::function<void()>& ender() {
    static std::function<void()> e = [] { QCoreApplication::exit(0); };
    return e;
}
// The signal handler only writes a byte here; the event loop reads it and ends the run.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int sig) {
    const int saved = errno;
    const char c = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    errno = saved;
}

}  // namespace

void EndOnTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buf[16];
        bool any = false;
        while (::read(signalPipe[0], buf, sizeof buf) > 0) any = true;
        if (any) EndApplication();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

void FinishRun() {
    ResetShellState();
    Vantrel_Module::ResetModuleState();
}

void SetApplicationEnder(std::function<void()> e) { ender() = std::move(e); }

bool StartApplication() {
    auto* form = new frmCreateShortCut;
    if (form->Form_Load() == frmCreateShortCut::Road::Failed) {
        delete form;
        EndApplication();
        return false;
    }
    form->Start();
    return true;
}

void ResetShellState() {
    if (frmMain* w = MainWindow()) delete w;
    printerSwitch() = PrinterSwitch();
}

void EndApplication() {
    vw::step([] { printerSwitch().RestoreOrdinaryPrinter(); });
    if (ender()) ender()();
}

}  // namespace vw::shell
