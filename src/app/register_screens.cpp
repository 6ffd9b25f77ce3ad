#include "register_screens.h"

#include "settings/frm_constant.h"
#include "layout_editor/frm_edit_rpt.h"
#include "drug_master/frm_general_table.h"
#include "drug_master/frm_pharm.h"
#include "repack/frm_report.h"
#include "repack/frm_vantrel.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "shell/main_window.h"
#include "users/frm_user.h"
#include "shell/maintenance.h"
#include "platform/core/app_folder.h"
#include "migration/frm_cdata.h"
#include "migration/frm_tran.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QMdiArea>

namespace vw::app {

void RegisterScreens() {
    auto& screens = vw::shell::frmMain::screens();
    (void)screens;
    screens[QStringLiteral("FrmConstant")] = [](vw::shell::frmMain& w) {
        // The title shows a hospital name as soon as the settings store it: queued, after the
        // form's window has closed and given the main window back the title it had.
        QObject::connect(vw::settings::ShowSettingsForm(w.area()), &vw::settings::FrmConstant::settingsStored, &w,
                         &vw::shell::frmMain::ShowHospitalName,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    };
    screens[QStringLiteral("frmUser")] = [](vw::shell::frmMain& w) { vw::users::ShowUserForm(&w); };
    screens[QStringLiteral("frmVantrel")] = [](vw::shell::frmMain& w) { vw::forms::showMdiChild<vw::repack::frmVantrel>(w.area(), QStringLiteral("frmVantrel")); };
    screens[QStringLiteral("frmReport")] = [](vw::shell::frmMain& w) { vw::repack::ShowReportForm(&w); };
    screens[QStringLiteral("frmVantrelExt")] = [](vw::shell::frmMain& w) { vw::forms::showMdiChild<vw::repack_ext::frmVantrelExt>(w.area(), QStringLiteral("frmVantrelExt")); };
    // One line a screen: screens[QStringLiteral("frmName")] = [](vw::shell::frmMain& w) { ... };
    screens[QStringLiteral("frmPharm")] = [](vw::shell::frmMain& w) { vw::drug_master::ShowDrugForm(w.area()); };
    vw::layout_editor::InstallLayoutEditor();
    screens[QStringLiteral("frmGeneralTable")] = [](vw::shell::frmMain& w) { vw::drug_master::ShowUnitList(w.area()); };
    screens[QStringLiteral("frmCdata")] = [](vw::shell::frmMain& w) { vw::migration::ShowDosImport(&w); };
    screens[QStringLiteral("frmTran")] = [](vw::shell::frmMain& w) {
        vw::migration::ShowConversion(
            &w, [&w] { return !w.area()->subWindowList().isEmpty(); },
            [&w] {
                    // The tables the template leaves to the start-up are made now, so the run goes on.
                    vw::shell::RunStartupMaintenance(vw::appPath(QStringLiteral("data.mdb")), {}, {});
                    w.rsConstant1 = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("select * from constant1"));
            });
    };
}

}  // namespace vw::app
