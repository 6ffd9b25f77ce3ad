#pragma once

namespace vw::app {
// Makes every screen of this build available to its menu item in the main window.
void RegisterScreens();
}  // namespace vw::app
