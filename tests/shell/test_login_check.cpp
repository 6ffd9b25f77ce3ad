/*
 * Runs CheckLogin against a user table that SetUp empties and refills before each test. The first
 * test walks a table of attempts and compares the returned outcome, message, stored name, level
 * and rehash flag with the number of messages in the sink. The second follows a scrambled password
 * through a successful login and reads back the hash that replaced it. The last drops the table to
 * see how a lookup that cannot run is told. Rows go in through sql before the shared database is
 * opened, and the logins then run on that shared database.
 */
#include "shell_fixture.h"
#include "schema_and_helpers/passwords.h"
#include "shell/login_check.h"

using vw::shell::CheckLogin;
using vw::shell::LoginOutcome;

namespace {

// ScramblePassword writes its result through the second argument; returning it lets SetUp build
// the row in one expression.
QString scrambled(const char* plain) {
    QString out;
    Vantrel_Module::ScramblePassword(QString::fromUtf8(plain), out);
    return out;
}

}  // namespace

// The users that hold the hard cases: an old scrambled password, a hash, no password, a
// blank one, a quote in the name, a level that is Null, and one name twice.
class LoginCheckTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sql(QStringLiteral("DELETE FROM \"user\""));
        addUser("Somchai", scrambled("Secret1"), 1);
        addUser("admin", Vantrel_Module::HashPassword(QStringLiteral("p@ss")), 2);
        addUser("nopass", QVariant(), 0);
        addUser("empty", QStringLiteral(" "), 0);
        addUser("O'Brien", Vantrel_Module::HashPassword(QStringLiteral("x")), 0);
        addUser("nolevel", Vantrel_Module::HashPassword(QStringLiteral("k")), QVariant());
        // The two rows differ in both password and level, so a result shows which of them was
        // read: "first" must give level 1, and "second" must fail.
        addUser("twice", Vantrel_Module::HashPassword(QStringLiteral("first")), 1);
        addUser("twice", Vantrel_Module::HashPassword(QStringLiteral("second")), 2);
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
        // Whatever was shown while the data was prepared must not count in a test that expects an
        // exact number of messages.
        sink.clear();
    }
    // Password and level are QVariant so that a default one stores Null, as "nopass" and "nolevel"
    // need. The values are bound, so the quote in O'Brien needs no doubling.
    void addUser(const char* name, const QVariant& password, const QVariant& level) {
        sql(QStringLiteral("INSERT INTO \"user\" (username, password, level) VALUES (?, ?, ?)"),
            {QString::fromUtf8(name), password, level});
    }
};

// The cases share one set of rows, so their order matters: "somchai" with "Secret1" turns the
// stored scrambled text into a hash, and a later login as that user would no longer report rehash.
// That row also shows a name found in another letter case and returned as stored: "Somchai", level
// 1.
TEST_F(LoginCheckTest, TheOutcomeOfEachKindOfAttempt) {
    const QString unknown = QStringLiteral("โปรดตรวจสอบชื่อผู้ใช้");
    const QString wrong = QStringLiteral("รหัสผ่านไม่ถูกต้อง");
    struct Case {
        const char* name;
        const char* password;
        LoginOutcome outcome;
        QString message;
        const char* userName;  // as the row stores it
        int level;             // -1: none could be read
        bool rehash;
        int boxes;  // failures shown on the way
    } cases[] = {
        {"nobody", "x", LoginOutcome::UnknownName, unknown, "", -1, false, 0},
        {"", "", LoginOutcome::UnknownName, unknown, "", -1, false, 0},  // an empty name is stored as a blank
        {"O'Brie", "x", LoginOutcome::UnknownName, unknown, "", -1, false, 0},
        {"x' or '1'='1", "x", LoginOutcome::UnknownName, unknown, "", -1, false, 0},
        {"Somchai", "secret1", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},  // letter case counts
        {"admin", "P@ss", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},
        {"nopass", "", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},  // Null matches nothing
        {"empty", "", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},
        {"empty", " ", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},
        {"ADMIN", "p@ss", LoginOutcome::LoggedIn, QString(), "admin", 2, false, 0},
        {"O'Brien", "x", LoginOutcome::LoggedIn, QString(), "O'Brien", 0, false, 0},
        {"somchai", "Secret1", LoginOutcome::LoggedIn, QString(), "Somchai", 1, true, 0},
        {"nolevel", "k", LoginOutcome::LoggedIn, QString(), "nolevel", -1, false, 1},
        {"twice", "first", LoginOutcome::LoggedIn, QString(), "twice", 1, false, 0},  // only the first row
        {"twice", "second", LoginOutcome::WrongPassword, wrong, "", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // Each attempt is counted alone; "nolevel" logs in and still shows one message, which must
        // not carry over to the next case.
        sink.clear();
        const auto r =
            CheckLogin(Vantrel_Module::SharedDatabase, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.userName, QString::fromUtf8(c.userName));
        // A level of -1 in the table stands for an empty optional, so the two sides agree for
        // "nolevel" and for every refused attempt.
        EXPECT_EQ(r.level.has_value(), c.level >= 0);
        // An unexpected empty level has already failed above; this guard keeps the test from
        // reading an optional without a value.
        if (r.level && c.level >= 0) {
            EXPECT_EQ(*r.level, c.level);
        }
        EXPECT_EQ(r.rehash, c.rehash);
        EXPECT_EQ(sink.count(), c.boxes) << sink.texts().join(u'|').toStdString();
    }
    // The check sets nothing of the module: that is the form's part.
    EXPECT_TRUE(Vantrel_Module::LoginUserName.isEmpty());
    EXPECT_EQ(Vantrel_Module::LoginLevel, 0);
}

TEST_F(LoginCheckTest, AnOldScrambledPasswordIsKeptAsAHash) {
    ASSERT_EQ(CheckLogin(Vantrel_Module::SharedDatabase, QStringLiteral("somchai"), QStringLiteral("Secret1")).outcome,
              LoginOutcome::LoggedIn);
    // The password is read back from the table, since the rehash flag alone would not prove that
    // the row was rewritten.
    const QString stored = Vantrel_Module::SharedDatabase
                               .scalar(QStringLiteral("SELECT password FROM \"user\" WHERE username = 'Somchai'"))
                               .toString();
    EXPECT_TRUE(Vantrel_Module::IsHashedPassword(stored));
    EXPECT_TRUE(Vantrel_Module::PasswordMatches(QStringLiteral("Secret1"), stored));
    // The next login finds the hash and leaves it.
    EXPECT_FALSE(
        CheckLogin(Vantrel_Module::SharedDatabase, QStringLiteral("Somchai"), QStringLiteral("Secret1")).rehash);
}

// The table is dropped after SetUp has opened the database, so the failure arises in the lookup
// itself. It is told through the sink, and the returned message stays empty.
TEST_F(LoginCheckTest, ALookupThatCannotRunIsShownAndFails) {
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("DROP TABLE \"user\""));
    const auto r = CheckLogin(Vantrel_Module::SharedDatabase, QStringLiteral("admin"), QStringLiteral("p@ss"));
    EXPECT_EQ(r.outcome, LoginOutcome::Failed);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(sink.count(), 1);
}
