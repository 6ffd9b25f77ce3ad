/*
 * Drives the program's start from the settings row in constant1 to the first window. Form_Load
 * reads expnum4 (login) and expnum5 (question asked) and answers with a Road, and StartApplication
 * goes on to show the matching window. The earlier tests call Form_Load directly and look at its
 * result, the later ones start the whole application and work its controls. Each test sets up the
 * row before the form loads, since the road is chosen at that moment.
 */
#include "shell_fixture.h"
#include "shell/desktop_shortcut.h"
#include "shell/frm_create_short_cut.h"
#include "shell/main_window.h"

#include <QFileInfo>

using vw::shell::frmCreateShortCut;
using Road = frmCreateShortCut::Road;

class StartupTest : public ShellTest {};

TEST_F(StartupTest, TheSettingsRowChoosesTheRoad) {
    // The road and the login switch are expected separately, because the question comes first
    // whatever the login says: with expnum4 = 0 and expnum5 Null the road is Question, yet
    // LoginRequired is true. Only the value 1 counts as login off or as already asked; 0, 2 and
    // Null do not.
    struct Case {
        const char* name;
        std::vector<const char*> setup;
        Road road;
        bool login;
        int boxes;
    } cases[] = {
        {"login off, asked before", {"UPDATE constant1 SET expnum4 = 1, expnum5 = 1"}, Road::Intro, false, 0},
        {"login on", {"UPDATE constant1 SET expnum4 = 0, expnum5 = 1"}, Road::Login, true, 0},
        {"login Null", {"UPDATE constant1 SET expnum4 = NULL, expnum5 = 1"}, Road::Login, true, 0},
        {"login 2", {"UPDATE constant1 SET expnum4 = 2, expnum5 = 1"}, Road::Login, true, 0},
        {"first run", {"UPDATE constant1 SET expnum4 = 1, expnum5 = 0"}, Road::Question, false, 0},
        {"first run, Null", {"UPDATE constant1 SET expnum4 = 0, expnum5 = NULL"}, Road::Question, true, 0},
        {"first run, 2", {"UPDATE constant1 SET expnum4 = 1, expnum5 = 2"}, Road::Question, false, 0},
        {"no row", {"DELETE FROM constant1"}, Road::Question, false, 0},
        {"no table", {"DROP TABLE constant1"}, Road::Intro, false, 1},
        // A login switch that cannot be read asks for the login.
        {"login unreadable",
         {"DROP TABLE constant1", "CREATE TABLE constant1 (ExpText1 VARCHAR(20), ExpNum5 INTEGER)",
          "INSERT INTO constant1 (ExpNum5) VALUES (1)"},
         Road::Login, true, 1},
        {"first-run flag unreadable",
         {"DROP TABLE constant1", "CREATE TABLE constant1 (ExpText1 VARCHAR(20), ExpNum4 INTEGER)",
          "INSERT INTO constant1 (ExpNum4) VALUES (1)"},
         Road::Intro, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases drop or replace constant1, so the fixture is taken down and built again for
        // each one. The pairing stays even: the framework's own SetUp is undone by the first
        // TearDown here, and its final TearDown undoes the last SetUp.
        TearDown();
        SetUp();
        for (const char* s : c.setup) sql(QString::fromLatin1(s));
        frmCreateShortCut form;
        EXPECT_EQ(form.Form_Load(), c.road);
        EXPECT_EQ(form.LoginRequired, c.login);
        // The expected count is for one case alone, so the rebuild must also leave the sink empty.
        // The message texts are joined into the failure output.
        EXPECT_EQ(sink.count(), c.boxes) << sink.texts().join(u'|').toStdString();
        // The start-up connection is closed before anything else shows.
        EXPECT_FALSE(Vantrel_Module::StartupDatabase.isOpen());
        EXPECT_TRUE(Vantrel_Module::SharedDatabase.isOpen());
    }
}

TEST_F(StartupTest, TheFirstRunStoresThatTheQuestionWasAsked) {
    sql(QStringLiteral("UPDATE constant1 SET expnum4 = 1, expnum5 = 0"));
    frmCreateShortCut form;
    ASSERT_EQ(form.Form_Load(), Road::Question);
    // The flag is stored while the form loads, before any button is pressed, so closing the
    // question unanswered still counts as asked.
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT expnum5 FROM constant1")).toInt(), 1);
}

TEST_F(StartupTest, AnEmptySettingsTableGetsTheDefaultRowOnce) {
    sql(QStringLiteral("DELETE FROM constant1"));
    {
        // The block destroys the first form before the module state is reset, so that the second
        // form starts as a new run would.
        frmCreateShortCut form;
        ASSERT_EQ(form.Form_Load(), Road::Question);
    }
    Vantrel_Module::ResetModuleState();
    // The row added on the first load must be the only one, and it holds expnum4 = 1. With expnum5
    // stored as 1 on the same load, the next road is Intro.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM constant1")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT expnum4 FROM constant1")).toInt(), 1);
    // The next start is a later run with the login off, through the intro.
    frmCreateShortCut again;
    EXPECT_EQ(again.Form_Load(), Road::Intro);
}

TEST_F(StartupTest, AMissingDatabaseEndsTheStartUp) {
    QFile::remove(dbPath());
    EXPECT_FALSE(vw::shell::StartApplication());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(sink.count(), 2);
    // The failed start must not leave a newly created, empty database where the missing one was.
    EXPECT_FALSE(QFileInfo::exists(dbPath()));
}

TEST_F(StartupTest, TheQuestionLeadsToTheMainWindowWithTheLoginOff) {
    ASSERT_TRUE(vw::shell::StartApplication());  // the delivered row: login off, not yet asked
    auto* form = window<frmCreateShortCut>(QStringLiteral("frmCreateShortCut"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->OptionCreateShtCt(0)->isChecked());
    EXPECT_EQ(form->OptionCreateShtCt(0)->text(), QStringLiteral("สร้าง"));
    // Points the shortcut into the test's own folder before the click, so that the desktop of
    // whoever runs the test is not touched.
    form->DesktopFolder = folder.file(QStringLiteral("Desktop"));
    form->OptionCreateShtCt(1)->setChecked(true);
    form->CmdOk->click();
    // Lets queued events run, so that windows opened or closed by the click have settled before
    // they are looked up.
    QApplication::processEvents();
    // Not even the folder may appear when the second option, no shortcut, is chosen.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Desktop"))));
    auto* main = window(QStringLiteral("frmMain"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("rerudidovururi โรงพยาบาล"));
    EXPECT_EQ(Vantrel_Module::LoginLevel, 2);
    EXPECT_EQ(window(QStringLiteral("frmIntro")), nullptr);  // the maintenance waits for the next start
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(StartupTest, TheShortcutIsMadeWhenAsked) {
    ASSERT_TRUE(vw::shell::StartApplication());
    auto* form = window<frmCreateShortCut>(QStringLiteral("frmCreateShortCut"));
    ASSERT_NE(form, nullptr);
    form->DesktopFolder = folder.file(QStringLiteral("Desktop"));
    // No option is set here: the first one, which makes the shortcut, is checked from the start,
    // so OK alone is enough.
    form->CmdOk->click();
    const QString link =
        QDir(folder.file(QStringLiteral("Desktop"))).filePath(vw::shell::ShortcutName() + QStringLiteral(".desktop"));
    ASSERT_TRUE(QFileInfo::exists(link));
    QFile f(link);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Name=riduraduzirัizิudada์")));
    EXPECT_TRUE(text.contains(QStringLiteral("--folder")));  // not the default folder: it is passed on
    // Some desktops refuse to launch an entry file that lacks the executable bit.
    EXPECT_TRUE(QFileInfo(link).isExecutable());
}

TEST_F(StartupTest, ALaterRunWithTheLoginOnShowsTheLogin) {
    sql(QStringLiteral("UPDATE constant1 SET expnum4 = 0, expnum5 = 1"));
    ASSERT_TRUE(vw::shell::StartApplication());
    EXPECT_NE(window(QStringLiteral("frmStartup")), nullptr);
    EXPECT_EQ(window(QStringLiteral("frmCreateShortCut")), nullptr);
}
