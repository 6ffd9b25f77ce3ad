#include "register_screens.h"

#include "shell/main_window.h"

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
}

}  // namespace vw::app
