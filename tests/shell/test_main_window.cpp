/*
 * Opens the main window on a prepared database and checks what its menu, title and printer switch
 * do. Each test first writes the settings it needs, then start opens the shared database, sets the
 * login level and shows the window. Screens are replaced by small functions that note their name
 * in opened, so a menu choice can be seen without the real form. The fake printers record each
 * change of the default, which shows both the final printer and how often it was switched. Tests
 * that need several starts call TearDown and SetUp themselves between them.
 */
#include "shell_fixture.h"
#include "shell/frm_about.h"
#include "shell/main_window.h"
#include "shell/menu_rights.h"
#include "shell/printer_switch.h"

#include <QAction>

using namespace vw::shell;

class MainWindowTest : public ShellTest {
protected:
    // Office begins as the default, so a switch to Label and the way back can both be seen.
    void SetUp() override {
        ShellTest::SetUp();
        fakePrinters.installed = {QStringLiteral("Label"), QStringLiteral("Office")};
        fakePrinters.defaultName = QStringLiteral("Office");
    }
    void setPrinters(const QVariant& sticker, const QVariant& ordinary) {
        sql(QStringLiteral("DELETE FROM setprinter"));
        sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES (?, ?)"), {sticker, ordinary});
    }
    // The settings row is written before the database is opened, and the level is set before the
    // window is shown, because the menu rights are already settled when this returns. EXPECT is
    // used since ASSERT cannot stand in a function that returns a value.
    frmMain* start(int level = 0, bool loginOff = false) {
        sql(QStringLiteral("UPDATE constant1 SET expnum4 = ?"), {loginOff ? 1 : 0});
        EXPECT_TRUE(Vantrel_Module::OpenMainDatabase());
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        return ShowMainWindow();
    }
    // Every screen present, so that the rights alone decide.
    void allScreens() {
        for (const char* s : {"frmVantrel", "frmVantrelExt", "frmPharm", "frmGeneralTable", "frmReport", "FrmConstant",
                              "frmUser", "frmCdata", "frmTran"})
            frmMain::screens()[QString::fromLatin1(s)] = [this, s](frmMain&) { opened << QString::fromLatin1(s); };
    }
    // The screen table belongs to the class frmMain and outlives the fixture, while the registered
    // functions hold this. Left in place, they would point to a destroyed test and would enable
    // items in tests that expect the screens to be absent.
    void TearDown() override {
        ShellTest::TearDown();
        for (const char* s : {"frmVantrel", "frmVantrelExt", "frmPharm", "frmGeneralTable", "frmReport", "FrmConstant",
                              "frmUser", "frmCdata", "frmTran"})
            frmMain::screens().erase(QString::fromLatin1(s));
    }
    // The names come out in the fixed order of this list, so the expected lists must keep the same
    // order.
    QStringList enabledItems(frmMain* w) {
        QStringList on;
        for (const char* i : {"Sub1(0)", "Sub1(1)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(0)", "Sub3(1)", "Sub3(2)",
                              "Sub3(3)", "Sub3(4)"})
            if (w->item(QString::fromLatin1(i))->isEnabled()) on << QString::fromLatin1(i);
        return on;
    }
    QStringList opened;
};

// Level 0 gets five items, level 1 adds Sub1(1), and level 2 adds the rest of Sub3. Level 7 gets
// the same as 2, so higher levels are not refused. With the login off, a start at level 0 ends
// with the rights of level 2, and LoginLevel itself is raised to 2.
TEST_F(MainWindowTest, RightsByLevel) {
    allScreens();
    struct Case {
        int level;
        bool loginOff;
        QStringList on;
    } cases[] = {
        {0, false, {"Sub1(0)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(1)"}},
        {1, false, {"Sub1(0)", "Sub1(1)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(1)"}},
        {2, false, {"Sub1(0)", "Sub1(1)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(0)", "Sub3(1)", "Sub3(2)", "Sub3(3)", "Sub3(4)"}},
        {7, false, {"Sub1(0)", "Sub1(1)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(0)", "Sub3(1)", "Sub3(2)", "Sub3(3)", "Sub3(4)"}},
        {0, true, {"Sub1(0)", "Sub1(1)", "Sub1(2)", "Sub1(4)", "Sub2(0)", "Sub3(0)", "Sub3(1)", "Sub3(2)", "Sub3(3)", "Sub3(4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The framework has already set the fixture up once, so each case tears it down before
        // starting afresh. TearDown also removes the screens, hence the second allScreens.
        TearDown();
        SetUp();
        allScreens();
        frmMain* w = start(c.level, c.loginOff);
        EXPECT_EQ(enabledItems(w), c.on);
        EXPECT_EQ(Vantrel_Module::LoginLevel, c.loginOff ? 2 : c.level);
    }
}

TEST_F(MainWindowTest, ItemsWithoutTheirScreenStayVisibleAndDisabled) {
    frmMain* w = start(2);
    // With no screens registered, level 2 leaves just the two items that work without one: the
    // exit, Sub1(4), and the about box, Sub3(3).
    EXPECT_EQ(enabledItems(w), (QStringList{"Sub1(4)", "Sub3(3)"}));
    for (const char* i : {"Sub1(0)", "Sub3(0)", "Sub3(4)"}) EXPECT_TRUE(w->item(QString::fromLatin1(i))->isVisible());
    EXPECT_EQ(w->item(QStringLiteral("Sub3(4)"))->text(), QStringLiteral("แปลงฐานข้อมูลจากเวอร์ชั่นก่อน เป็นเวอร์ชั่น 2.1"));
    EXPECT_EQ(w->item(QStringLiteral("Sub1(0)"))->text(), QStringLiteral("ลงรายการแบ่งบรรจุ"));
}

// Without a row in constant1 there is no flag saying that the login is off, so the level must stay
// 0 and not rise to 2.
TEST_F(MainWindowTest, NoSettingsRowLeavesTheLevelAlone) {
    sql(QStringLiteral("DELETE FROM constant1"));
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    ShowMainWindow();
    EXPECT_EQ(Vantrel_Module::LoginLevel, 0);
}

TEST_F(MainWindowTest, TheDataMenuChoosesTheRepackScreenEachTime) {
    allScreens();
    frmMain* w = start(2);
    struct Case {
        QVariant kind;
        const char* screen;
    } cases[] = {{0, "frmVantrel"}, {QVariant(), "frmVantrel"}, {1, "frmVantrelExt"}, {-3, "frmVantrelExt"}};
    // 0 and Null lead to frmVantrel, while 1 and -3 both lead to frmVantrelExt, so it is being
    // nonzero that counts, not the sign. The window stays open throughout, so the setting has to
    // be read at the click.
    for (const auto& c : cases) {
        // As the settings form saves it while the window is open.
        Vantrel_Module::SharedDatabase.execute(QStringLiteral("UPDATE constant1 SET expnum2 = ?"), {c.kind});
        opened.clear();
        w->Sub1_Click(0);
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.screen)});
    }
}

// A blank name is still joined on, which leaves two spaces at the end: the separator and the name
// itself. A Null name leaves the bare title and shows one message.
TEST_F(MainWindowTest, TheTitleCarriesTheHospitalName) {
    sql(QStringLiteral("UPDATE constant SET hospitalname = ' '"));
    EXPECT_EQ(start()->windowTitle(), QStringLiteral("rerudidovururi  "));
    TearDown();
    SetUp();
    sql(QStringLiteral("UPDATE constant SET hospitalname = NULL"));
    EXPECT_EQ(start()->windowTitle(), QStringLiteral("rerudidovururi"));
    EXPECT_EQ(sink.count(), 1);
}

TEST_F(MainWindowTest, TheStickerPrinterIsTheDefaultWhileTheWindowIsOpen) {
    setPrinters(QStringLiteral("Label"), QStringLiteral("Office"));
    frmMain* w = start(2);
    EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Label"));
    EXPECT_EQ(vw::printing::printer().deviceName(), QStringLiteral("Label"));
    w->close();
    EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Office"));
    EXPECT_EQ(vw::printing::printer().deviceName(), QStringLiteral("Office"));
    EXPECT_EQ(ended, 1);
    // The recorded changes prove one switch on opening and one on closing; the final name alone
    // would not reveal extra switches.
    EXPECT_EQ(fakePrinters.defaultChanges, (QStringList{"Label", "Office"}));
}

TEST_F(MainWindowTest, ExitRestoresTheOrdinaryPrinterToo) {
    setPrinters(QStringLiteral("Label"), QStringLiteral("Office"));
    frmMain* w = start(2);
    w->item(QStringLiteral("Sub1(4)"))->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Office"));
    w->close();  // the ending already restored it: nothing switches twice
    EXPECT_EQ(fakePrinters.defaultChanges, (QStringList{"Label", "Office"}));
}

// The pairs cover a blank, a Null, a printer that is not installed and a name of several spaces.
// None may touch the default, and none may show a message.
TEST_F(MainWindowTest, BlankOrMissingPrintersChangeNothing) {
    for (const auto& names : {std::pair<QVariant, QVariant>{QStringLiteral(" "), QVariant()},
                              std::pair<QVariant, QVariant>{QStringLiteral("NotInstalled"), QStringLiteral("   ")}}) {
        TearDown();
        SetUp();
        setPrinters(names.first, names.second);
        start(2)->close();
        EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Office"));
        EXPECT_TRUE(fakePrinters.defaultChanges.isEmpty());
        EXPECT_EQ(sink.count(), 0);
    }
}

TEST_F(MainWindowTest, ANameInAnotherCaseSwitchesTheDefaultButNotThePrinterObject) {
    setPrinters(QStringLiteral("label"), QVariant());
    // The printer object is given a known device first, so that the last check can tell that start
    // left it unchanged.
    vw::printing::usePrinter({QStringLiteral("Office")});
    start(2);
    EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Label"));  // the server finds it in any case
    EXPECT_EQ(vw::printing::printer().deviceName(), QStringLiteral("Office"));
}

TEST_F(MainWindowTest, ThePrinterColumnsAreWidenedOnce) {
    start(2)->close();
    auto d = vw::db::Database::open(dbPath());
    auto fields = d.tableDef(QStringLiteral("setprinter")).fields();
    // The check must stop the test here, because the loop below reads positions 24 to 29: Printer,
    // then Printer1 to Printer5.
    ASSERT_EQ(fields.size(), 30u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fields[24 + i].name, i == 0 ? QStringLiteral("Printer") : QStringLiteral("Printer%1").arg(i));
        EXPECT_EQ(fields[24 + i].size, 100);
    }
    d.close();
    // The next load finds them widened and changes nothing.
    vw::shell::ResetShellState();
    Vantrel_Module::ResetModuleState();
    start(2);
    EXPECT_EQ(sink.count(), 0);
    auto again = vw::db::Database::open(dbPath());
    const auto after = again.tableDef(QStringLiteral("setprinter")).fields();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].name, fields[i].name);
}

TEST_F(MainWindowTest, AboutShowsTheSuppliersLinesAndClosesByItsButton) {
    frmMain* w = start(2);
    // The trigger returns while the box is still open, which is what lets the test inspect it and
    // press its button.
    w->item(QStringLiteral("Sub3(3)"))->trigger();
    auto* about = window<frmAbout>(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Label2(0)->text(), frmAbout::ContactLines()[0]);
    EXPECT_FALSE(about->Label2(0)->text().isEmpty());
    EXPECT_EQ(about->Command1->toolTip(), QStringLiteral("ปิด"));
    about->Command1->click();
    QApplication::processEvents();
    EXPECT_EQ(window(QStringLiteral("frmAbout")), nullptr);
}
