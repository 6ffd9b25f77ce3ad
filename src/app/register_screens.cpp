#include "register_screens.h"

#include "settings/frm_constant.h"
#include "drug_master/frm_general_table.h"
#include "drug_master/frm_pharm.h"
#include "repack/frm_vantrel.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "shell/main_window.h"
#include "users/frm_user.h"

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    screens[QStringLiteral("FrmConstant")] = [](vw::shell::frmMain& w) { vw::settings::ShowSettingsForm(w.area()); };
    screens[QStringLiteral("frmUser")] = [](vw::shell::frmMain& w) { vw::users::ShowUserForm(&w); };
    screens[QStringLiteral("frmVantrel")] = [](vw::shell::frmMain& w) { vw::forms::showMdiChild<vw::repack::frmVantrel>(w.area(), QStringLiteral("frmVantrel")); };
    screens[QStringLiteral("frmVantrelExt")] = [](vw::shell::frmMain& w) { vw::forms::showMdiChild<vw::repack_ext::frmVantrelExt>(w.area(), QStringLiteral("frmVantrelExt")); };
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
    screens[QStringLiteral("frmPharm")] = [](vw::shell::frmMain& w) { vw::drug_master::ShowDrugForm(w.area()); };
    screens[QStringLiteral("frmGeneralTable")] = [](vw::shell::frmMain& w) { vw::drug_master::ShowUnitList(w.area()); };
}

}  // namespace vw::app
