/*
 * Runs the Settings menu item Sub3(0) against a real main window and database. The fixture
 * registers the form's opener under its name, and start prepares the database, sets the level and
 * shows the window. Level 2 can trigger the item and gets one form with the loaded values, while
 * levels 0 and 1 find it disabled.
 */
#include "platform/forms/form.h"
#include "settings/frm_constant.h"
#include "shell/main_window.h"
#include "shell/shell_fixture.h"

#include <QAction>

using vw::shell::frmMain;

// The Settings menu's first item opens the settings form, by the rights of the level.
class SettingsMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frmMain::screens()[QStringLiteral("FrmConstant")] = [](frmMain& w) { vw::settings::ShowSettingsForm(w.area()); };
    }
    void TearDown() override {
        ShellTest::TearDown();
        // screens() is shared by the process, so an entry left here would reach later tests.
        frmMain::screens().erase(QStringLiteral("FrmConstant"));
    }
    frmMain* start(int level) {
        sql(QStringLiteral("UPDATE constant1 SET expnum4 = 0"));
        EXPECT_TRUE(Vantrel_Module::OpenMainDatabase());
        // The level must be set before the window is shown, because the item's enabled state
        // follows from it.
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        return vw::shell::ShowMainWindow();
    }
};

TEST_F(SettingsMenuTest, AnAdministratorOpensTheForm) {
    frmMain* w = start(2);
    ASSERT_TRUE(w->item(QStringLiteral("Sub3(0)"))->isEnabled());
    w->item(QStringLiteral("Sub3(0)"))->trigger();
    QApplication::processEvents();
    auto* f = qobject_cast<vw::settings::FrmConstant*>(vw::forms::findMdiChild(w->area(), QStringLiteral("FrmConstant")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text(6)->text(), QStringLiteral("โรงพยาบาล"));
    w->Sub3_Click(0);  // a second time: the same form
    EXPECT_EQ(w->area()->subWindowList().size(), 1);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(SettingsMenuTest, StaffAndDataManagersCannotChooseIt) {
    for (int level : {0, 1}) {
        frmMain* w = start(level);
        EXPECT_FALSE(w->item(QStringLiteral("Sub3(0)"))->isEnabled()) << level;
        // The window goes before the module state is reset and the next level starts.
        delete w;
        QApplication::processEvents();
        Vantrel_Module::ResetModuleState();
    }
}
