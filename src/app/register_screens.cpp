#include "register_screens.h"

#include "repack/frm_vantrel.h"
#include "shell/main_window.h"

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    screens[QStringLiteral("frmVantrel")] = [](vw::shell::frmMain& w) { vw::forms::showMdiChild<vw::repack::frmVantrel>(w.area(), QStringLiteral("frmVantrel")); };
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
}

}  // namespace vw::app
