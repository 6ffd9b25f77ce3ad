#include "register_screens.h"

#include "settings/frm_constant.h"
#include "shell/main_window.h"
#include "users/frm_user.h"

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    screens[QStringLiteral("FrmConstant")] = [](vw::shell::frmMain& w) { vw::settings::ShowSettingsForm(w.area()); };
    screens[QStringLiteral("frmUser")] = [](vw::shell::frmMain& w) { vw::users::ShowUserForm(&w); };
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
}

}  // namespace vw::app
