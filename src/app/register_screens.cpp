#include "register_screens.h"

#include "settings/frm_constant.h"
#include "shell/main_window.h"

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    screens[QStringLiteral("FrmConstant")] = [](vw::shell::frmMain& w) { vw::settings::ShowSettingsForm(w.area()); };
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
}

}  // namespace vw::app
