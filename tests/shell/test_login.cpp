/*
 * Drives the login form through its boxes and buttons against a user table filled by the fixture.
 * attempt types a name and password and runs the form's check, and the tests then read the
 * messages, the boxes, the module's login state and the visible windows. Window changes are
 * checked after the event loop has run, since closing and opening may finish there.
 */
#include "shell_fixture.h"
#include "schema_and_helpers/passwords.h"
#include "shell/frm_startup.h"

using vw::shell::frmStartup;

class LoginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sql(QStringLiteral("DELETE FROM \"user\""));
        QString legacy;
        // The rows cover both stored forms of a password, scrambled and hashed, as well as a Null
        // and a blank one.
        Vantrel_Module::ScramblePassword(QStringLiteral("Secret1"), legacy);
        addUser(QStringLiteral("Somchai"), legacy, 1);
        addUser(QStringLiteral("admin"), Vantrel_Module::HashPassword(QStringLiteral("p@ss")), 2);
        addUser(QStringLiteral("nopass"), QVariant(), 0);
        addUser(QStringLiteral("empty"), QStringLiteral(" "), 0);
        addUser(QStringLiteral("O'Brien"), Vantrel_Module::HashPassword(QStringLiteral("x")), 0);
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
        login = new frmStartup;
        login->show();
    }
    void addUser(const QString& name, const QVariant& password, int level) {
        // Bound parameters let a name with a quote, such as O'Brien, go in unchanged.
        sql(QStringLiteral("INSERT INTO \"user\" (username, password, level) VALUES (?, ?, ?)"), {name, password, level});
    }
    bool attempt(const QString& name, const QString& password) {
        // Clearing first means that the sink holds just the messages of this attempt.
        sink.clear();
        login->Text(0)->setText(name);
        login->Text(1)->setText(password);
        return login->LoginAttempt();
    }
    frmStartup* login = nullptr;
};

// The form shows the check's message and empties the boxes the outcome asks; the outcomes
// themselves are the check's table.
TEST_F(LoginTest, AWrongPasswordKeepsTheNameAnUnknownNameEmptiesBoth) {
    // The rounds repeat the same two failures to show that earlier ones do not change the answer
    // or close the form.
    for (int round = 0; round < 3; ++round) {  // as many tries as the user makes
        EXPECT_FALSE(attempt(QStringLiteral("admin"), QStringLiteral("no")));
        EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("รหัสผ่านไม่ถูกต้อง")});
        EXPECT_EQ(login->Text(0)->text(), QStringLiteral("admin"));
        EXPECT_TRUE(login->Text(1)->text().isEmpty());
        EXPECT_FALSE(attempt(QStringLiteral("ghost"), QStringLiteral("no")));
        EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("โปรดตรวจสอบชื่อผู้ใช้")});
        EXPECT_TRUE(login->Text(0)->text().isEmpty());
        EXPECT_TRUE(login->Text(1)->text().isEmpty());
    }
    // A failed attempt must leave no user name behind in the shared state.
    EXPECT_TRUE(Vantrel_Module::LoginUserName.isEmpty());
    EXPECT_NE(window(QStringLiteral("frmStartup")), nullptr);
}

TEST_F(LoginTest, AGoodLoginSetsTheUserAndOpensTheIntro) {
    // The name is matched without regard to case, and the spelling in the row is the one kept.
    EXPECT_TRUE(attempt(QStringLiteral("ADMIN"), QStringLiteral("p@ss")));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(Vantrel_Module::LoginUserName, QStringLiteral("admin"));  // as the row stores it
    EXPECT_EQ(Vantrel_Module::LoginLevel, 2);
    QApplication::processEvents();
    EXPECT_NE(window(QStringLiteral("frmIntro")), nullptr);
    EXPECT_EQ(window(QStringLiteral("frmStartup")), nullptr);
}

TEST_F(LoginTest, ALevelThatCannotBeReadIsReportedAndTheLoginGoesOn) {
    addUser(QStringLiteral("odd"), Vantrel_Module::HashPassword(QStringLiteral("k")), 0);
    // addUser takes an int and cannot insert a Null level, so it is set afterwards.
    sql(QStringLiteral("UPDATE \"user\" SET level = NULL WHERE username = 'odd'"));
    EXPECT_TRUE(attempt(QStringLiteral("odd"), QStringLiteral("k")));
    EXPECT_EQ(sink.count(), 1);
    // An unreadable level falls back to 0, below the administrator's 2, after one message.
    EXPECT_EQ(Vantrel_Module::LoginLevel, 0);
}

TEST_F(LoginTest, GivingUpEndsTheRun) {
    login->Command1(1)->click();
    // The fixture's ender only counts, so the test process keeps running and can check that the
    // form has closed.
    EXPECT_EQ(ended, 1);
    QApplication::processEvents();
    EXPECT_EQ(window(QStringLiteral("frmStartup")), nullptr);
}

TEST_F(LoginTest, TheBoxesTakeTenCharacters) {
    EXPECT_EQ(login->Text(0)->maxLength(), 10);
    EXPECT_EQ(login->Text(1)->maxLength(), 10);
    EXPECT_EQ(login->Text(1)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
}
