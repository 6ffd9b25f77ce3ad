#include "application.h"

#include "frm_create_short_cut.h"
#include "main_window.h"
#include "printer_switch.h"
#include "platform/core/steps.h"

#include <QApplication>

namespace vw::shell {

namespace {
std::function<void()>& ender() {
    static std::function<void()> e = [] { QCoreApplication::exit(0); };
    return e;
}
}  // namespace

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
