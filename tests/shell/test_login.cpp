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
        sql(QStringLiteral("INSERT INTO \"user\" (username, password, level) VALUES (?, ?, ?)"), {name, password, level});
    }
    bool attempt(const QString& name, const QString& password) {
        sink.clear();
        login->Text(0)->setText(name);
        login->Text(1)->setText(password);
        return login->LoginAttempt();
    }
    frmStartup* login = nullptr;
};

TEST_F(LoginTest, UnknownNamesAndWrongPasswordsAreRefused) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    } cases[] = {
        {"nobody", "x", "โปรดตรวจสอบชื่อผู้ใช้"},
        {"", "", "โปรดตรวจสอบชื่อผู้ใช้"},  // an empty name is stored as a blank
        {"O'Brie", "x", "โปรดตรวจสอบชื่อผู้ใช้"},
        {"x' or '1'='1", "x", "โปรดตรวจสอบชื่อผู้ใช้"},
        {"Somchai", "secret1", "รหัสผ่านไม่ถูกต้อง"},  // letter case counts in passwords
        {"admin", "P@ss", "รหัสผ่านไม่ถูกต้อง"},
        {"nopass", "", "รหัสผ่านไม่ถูกต้อง"},  // no stored password matches nothing, not even empty
        {"empty", "", "รหัสผ่านไม่ถูกต้อง"},
        {"empty", " ", "รหัสผ่านไม่ถูกต้อง"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(attempt(QString::fromUtf8(c.name), QString::fromUtf8(c.password)));
        EXPECT_EQ(sink.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(login->Text(1)->text().isEmpty());
    }
    EXPECT_TRUE(Vantrel_Module::LoginUserName.isEmpty());
    EXPECT_EQ(Vantrel_Module::LoginLevel, 0);
    EXPECT_NE(window(QStringLiteral("frmStartup")), nullptr);  // as many tries as the user makes
}

TEST_F(LoginTest, AWrongPasswordKeepsTheName) {
    attempt(QStringLiteral("admin"), QStringLiteral("no"));
    EXPECT_EQ(login->Text(0)->text(), QStringLiteral("admin"));
    attempt(QStringLiteral("ghost"), QStringLiteral("no"));
    EXPECT_TRUE(login->Text(0)->text().isEmpty());
}

TEST_F(LoginTest, AGoodLoginSetsTheUserAndOpensTheIntro) {
    EXPECT_TRUE(attempt(QStringLiteral("ADMIN"), QStringLiteral("p@ss")));
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(Vantrel_Module::LoginUserName, QStringLiteral("admin"));  // as the row stores it
    EXPECT_EQ(Vantrel_Module::LoginLevel, 2);
    QApplication::processEvents();
    EXPECT_NE(window(QStringLiteral("frmIntro")), nullptr);
    EXPECT_EQ(window(QStringLiteral("frmStartup")), nullptr);
}

TEST_F(LoginTest, AnOldScrambledPasswordIsKeptAsAHashAfterALogin) {
    ASSERT_TRUE(attempt(QStringLiteral("somchai"), QStringLiteral("Secret1")));
    EXPECT_EQ(Vantrel_Module::LoginLevel, 1);
    const QString stored = scalar(QStringLiteral("SELECT password FROM \"user\" WHERE username = 'Somchai'")).toString();
    EXPECT_TRUE(Vantrel_Module::IsHashedPassword(stored));
    EXPECT_TRUE(Vantrel_Module::PasswordMatches(QStringLiteral("Secret1"), stored));
}

TEST_F(LoginTest, ALevelThatCannotBeReadIsReportedAndTheLoginGoesOn) {
    addUser(QStringLiteral("odd"), Vantrel_Module::HashPassword(QStringLiteral("k")), 0);
    sql(QStringLiteral("UPDATE \"user\" SET level = NULL WHERE username = 'odd'"));
    EXPECT_TRUE(attempt(QStringLiteral("odd"), QStringLiteral("k")));
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(Vantrel_Module::LoginLevel, 0);
}

TEST_F(LoginTest, GivingUpEndsTheRun) {
    login->Command1(1)->click();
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
