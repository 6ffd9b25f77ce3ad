// The Data menu's first item opens the repack screen while the data kind is the normal one.
#include "repack_fixture.h"

#include "platform/forms/form.h"
#include "platform/printing/printers.h"
#include "repack/frm_vantrel.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QAction>

TEST_F(RepackTest, TheDataMenuOpensTheScreenForTheNormalDataKind) {
    // The scoped object puts the fake printers in force until the test returns, so it is declared
    // before any window is made.
    vw::printing::FakePrinterSystem printers;
    vw::printing::ScopedPrinterSystem usePrinters(printers);
    vw::shell::ResetShellState();
    // An ender that does nothing, so that unloading the main window cannot end the test program.
    vw::shell::SetApplicationEnder([] {});
    auto& screens = vw::shell::frmMain::screens();
    // screens() returns a reference to shared state, so this entry outlives the window and has to
    // be erased at the end.
    screens[QStringLiteral("frmVantrel")] = [](vw::shell::frmMain& w) {
        vw::forms::showMdiChild<vw::repack::frmVantrel>(w.area(), QStringLiteral("frmVantrel"));
    };
    record(QStringLiteral("A1"), QStringLiteral("one"));
    {
        vw::shell::frmMain main;
        main.show();
        ASSERT_NE(main.item(QStringLiteral("Sub1(0)")), nullptr);
        EXPECT_TRUE(main.item(QStringLiteral("Sub1(0)"))->isEnabled());
        main.Sub1_Click(0);
        QApplication::processEvents();
        auto* open = qobject_cast<vw::repack::frmVantrel*>(vw::forms::findMdiChild(main.area(), QStringLiteral("frmVantrel")));
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->Data->recordCount(), 1);
        main.Sub1_Click(0);  // the same window again, no second one
        EXPECT_EQ(main.area()->subWindowList().size(), 1);
        open->Toolbar_ButtonClick(5);
        // Lets the closing of the child finish, so that the search below cannot find the old
        // window.
        QApplication::processEvents();
        // The central dispensing kind opens the other screen, which this build lacks.
        db.execute(QStringLiteral("UPDATE constant1 SET expnum2 = 1"));
        // The main window keeps its own recordset of the settings; without the requery the click
        // would still go by the old data kind.
        main.rsConstant1.requery();
        main.Sub1_Click(0);
        QApplication::processEvents();
        EXPECT_EQ(vw::forms::findMdiChild(main.area(), QStringLiteral("frmVantrel")), nullptr);
        main.MDIForm_Unload();
    }
    // Undoes the shared registration, the ender and the shell state for the tests that run after
    // this one.
    screens.erase(QStringLiteral("frmVantrel"));
    vw::shell::SetApplicationEnder(nullptr);
    vw::shell::ResetShellState();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}
