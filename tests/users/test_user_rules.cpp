/*
 * Checks the rules for managing users at two depths: first the plain functions that judge a level,
 * a name or a typed password, then UserTable, which applies such rules to rows in a database. The
 * UserRights tests need no database and run mostly over tables of cases. The UserTableTest tests
 * start from three added users of differing level and password form, call add, change and remove,
 * and look at the stored rows as well as the returned Outcome. Within such a test the steps build
 * on each other through the database, so their order matters.
 */
#include "users_fixture.h"

using namespace vw::users;

// The rights by the logged-in level, as data: what a row pick turns on and what the
// commands allow.
TEST(UserRights, ByLevelRowAndReservedUser) {
    struct Case {
        int level;
        bool own, reserved, hasPassword;
        bool add, del, saveAtOnce;
        // Three-valued: true and false switch the box, while nullopt must come back as nullopt.
        // EXPECT_EQ on optionals tells nullopt from false, so a rule that returned false above
        // level 2 would fail.
        std::optional<bool> passwordBox, levelOn;
        bool firstPassword, currentOpens;
    } cases[] = {
        // staff and data managers: no add, delete, level or save at once; own row only after the current password
        {0, true, false, true, false, false, false, true, false, false, true},
        {0, false, false, true, false, false, false, true, false, false, false},
        {1, true, false, true, false, false, false, true, false, false, true},
        {1, false, false, true, false, false, false, true, false, false, false},
        {1, false, true, false, false, false, false, true, false, false, false},  // no first password below 2
        // the administrator: everything, the level except the reserved user's
        {2, false, false, true, true, true, true, true, true, false, true},
        {2, true, false, true, true, true, true, true, true, false, true},
        {2, false, true, true, true, true, true, true, false, false, true},
        // a user without a password gets a first one at once, without a current one
        {2, false, true, false, true, true, true, false, false, true, true},
        {2, false, false, false, true, true, true, false, true, true, true},
        // above 2: neither column; the boxes stay as they are
        {3, true, false, true, false, false, true, std::nullopt, std::nullopt, false, true},
        {3, false, false, true, false, false, true, std::nullopt, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " own " << c.own << " reserved " << c.reserved
                                        << " password " << c.hasPassword);
        EXPECT_EQ(CanAdd(c.level), c.add);
        EXPECT_EQ(CanDelete(c.level), c.del);
        const PickRights r = RightsOnPick(c.level, c.own, c.reserved, c.hasPassword);
        // Compared with the same column as CanDelete, so what the row pick turns on cannot drift
        // from what the command allows.
        EXPECT_EQ(r.deleteOn, c.del);
        // Not the same right as adding: at level 3 a pick allows saving at once although add and
        // delete are both refused.
        EXPECT_EQ(r.saveOn, c.saveAtOnce);
        EXPECT_EQ(r.passwordBoxOn, c.passwordBox);
        EXPECT_EQ(r.levelOn, c.levelOn);
        EXPECT_EQ(r.newPasswordOpen, c.firstPassword);
        // Takes neither the reserved flag nor the password flag: level 2 gets true on every row,
        // the other levels only on their own.
        EXPECT_EQ(CurrentPasswordOpens(c.level, c.own), c.currentOpens);
    }
}

TEST(UserRights, OwnRowAndReservedNameAreExact) {
    EXPECT_TRUE(IsOwnRow(QStringLiteral("somchai"), QStringLiteral("somchai")));
    EXPECT_FALSE(IsOwnRow(QStringLiteral("Somchai"), QStringLiteral("somchai")));
    EXPECT_FALSE(IsOwnRow(QStringLiteral(" "), QString()));  // login off: no one's own row
    // Two null names compare equal, so equality alone would answer true; an empty name has to be
    // ruled out as well.
    EXPECT_FALSE(IsOwnRow(QString(), QString()));
    EXPECT_TRUE(IsReservedUser(QStringLiteral("tavlen")));
    EXPECT_FALSE(IsReservedUser(QStringLiteral("Tavlen")));
    EXPECT_FALSE(IsReservedUser(QStringLiteral("tavlen ")));
}

TEST(UserRights, LevelBoxAndLevelList) {
    struct Case {
        const char* text;
        // The same text read two ways. entry is lenient: it takes a leading number, falls back to
        // 0 and rounds halves to the even neighbour, so "1abc" gives 1, "1.5" gives 2 and "0.5"
        // gives 0. stored accepts only a whole level, with blanks around it allowed, and gives
        // nothing for those three. Both treat empty text as 0 and refuse "5", "7" and "-1".
        std::optional<int> entry, stored;
    } cases[] = {
        {"", 0, 0},           {"0", 0, 0},        {"1", 1, 1},          {"2", 2, 2},
        {" 2 ", 2, 2},        {"5", {}, {}},      {"-1", {}, {}},       {"1abc", 1, {}},
        {"abc", 0, {}},       {"1.5", 2, {}},     {"0.5", 0, {}},       {"2.5", 2, {}},
        {"7", {}, {}},        {"๑", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelEntryFor(QString::fromUtf8(c.text)), c.entry);
        EXPECT_EQ(StoredLevelFor(QString::fromUtf8(c.text)), c.stored);
    }
}

TEST(UserRights, CurrentPasswordCheck) {
    // The same password in both stored forms, since a check has to pass against either one.
    const QString scrambled = UsersTest::legacy(QStringLiteral("Abc12"));
    const QString hashed = Vantrel_Module::HashPassword(QStringLiteral("Abc12"));
    struct Case {
        const char* typed;
        // A QVariant so that a missing value can be tested beside text. Empty input never passes,
        // even against an empty or missing password, and a single blank fails although the stored
        // text is the same blank.
        QVariant stored;
        bool passes;
    } cases[] = {
        {"Abc12", scrambled, true}, {"abc12", scrambled, false}, {"Abc12", hashed, true},
        {"Abc1", hashed, false},    {"", hashed, false},         {"", QVariant(), false},
        {"", QString(), false},     {" ", QStringLiteral(" "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CurrentPasswordPasses(QString::fromUtf8(c.typed), c.stored), c.passes);
    }
    EXPECT_TRUE(PasswordsAgree(QStringLiteral("Ab"), QStringLiteral("Ab")));
    EXPECT_FALSE(PasswordsAgree(QStringLiteral("Ab"), QStringLiteral("ab")));
    EXPECT_FALSE(PasswordsAgree(QStringLiteral("Ab"), QStringLiteral("Ab ")));
}

class UserTableTest : public UsersTest {
protected:
    void SetUp() override {
        // Must run first: it opens db, which addUser writes to.
        UsersTest::SetUp();
        // The only user added with the scrambled form; the tests on keeping and replacing a legacy
        // password depend on it.
        somchai = addUser(QStringLiteral("Somchai"), legacy(QStringLiteral("Old1")), 1);
        admin = addUser(QStringLiteral("admin"), Vantrel_Module::HashPassword(QStringLiteral("adm")), 2);
        staff = addUser(QStringLiteral("staff"), Vantrel_Module::HashPassword(QStringLiteral("st")), 0);
    }
    // Builds a new UserTable on each call, so nothing held in one object carries over to the next
    // step.
    UserTable users() { return UserTable(db); }
    qint64 somchai = 0, admin = 0, staff = 0;
};

TEST_F(UserTableTest, AddRefusesBadEntriesAndStoresNothing) {
    struct Case {
        const char* name;
        const char* password;
        const char* confirmation;
        const char* level;
        // Position of the entry at fault, in the order name, password, confirmation, level. A
        // confirmation that differs is reported at the password, 1, not at 2.
        int box;
    } cases[] = {
        {"", "pw", "pw", "0", 0},          {"   ", "pw", "pw", "0", 0},
        {"SOMCHAI", "pw", "pw", "0", 0},   {"Tavlen", "pw", "pw", "0", 0},  // names differing only in case
        {"new", "", "", "0", 1},           {"new", "pw", "PW", "0", 1},
        {"new", "pw", "pw", "7", 3},       {"new", "pw", "pw", "1abc", 3},
    };
    // Counted once around the whole loop: a row stored by any refused case would show in the final
    // comparison.
    const qint64 before = userCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = users().add({QString::fromUtf8(c.name), QString::fromUtf8(c.password),
                                       QString::fromUtf8(c.confirmation), QString::fromUtf8(c.level)});
        EXPECT_FALSE(o.done);
        EXPECT_FALSE(o.message.isEmpty());
        EXPECT_EQ(o.box, c.box);
    }
    EXPECT_EQ(userCount(), before);
}

TEST_F(UserTableTest, AddStoresTheHashAndTheLevel) {
    // The level is left empty here and is stored as 0.
    ASSERT_TRUE(users().add({QStringLiteral("nurse"), QStringLiteral("N1"), QStringLiteral("N1"), QString()}).done);
    ASSERT_TRUE(users().add({QStringLiteral("boss"), QStringLiteral("B2"), QStringLiteral("B2"), QStringLiteral("2")}).done);
    expectHashOf(QStringLiteral("nurse"), QStringLiteral("N1"));
    expectHashOf(QStringLiteral("boss"), QStringLiteral("B2"));
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where username = 'nurse'")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where username = 'boss'")).toInt(), 2);
}

TEST_F(UserTableTest, ALevelChangeLeavesTheLegacyPasswordAndANewPasswordReplacesIt) {
    const QVariant before = storedPassword(QStringLiteral("Somchai"));
    // Empty password and confirmation mean the password is not being changed, so only the level
    // moves, from 1 to 0.
    ASSERT_TRUE(users().change({somchai, {}, {}, QStringLiteral("0")}).done);
    EXPECT_EQ(storedPassword(QStringLiteral("Somchai")), before);
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {somchai}).toInt(), 0);

    // The confirmation differs only in case. The refusal must come before any write, which the
    // unchanged stored text shows.
    EXPECT_FALSE(users().change({somchai, QStringLiteral("New1"), QStringLiteral("new1"), std::nullopt}).done);
    EXPECT_EQ(storedPassword(QStringLiteral("Somchai")), before);
    ASSERT_TRUE(users().change({somchai, QStringLiteral("New1"), QStringLiteral("New1"), std::nullopt}).done);
    expectHashOf(QStringLiteral("Somchai"), QStringLiteral("New1"));
    // A level of nullopt leaves the column alone: it still holds the 0 set by the first change.
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {somchai}).toInt(), 0);
}

TEST_F(UserTableTest, TheReservedUserKeepsItsLevelAndItsRow) {
    const qint64 tavlen = idOf(QStringLiteral("tavlen"));
    // Refused because "0" differs from the level 2 the reserved user already has.
    EXPECT_FALSE(users().change({tavlen, {}, {}, QStringLiteral("0")}).done);
    EXPECT_TRUE(users().change({tavlen, {}, {}, QStringLiteral("2")}).done);  // unchanged is no change
    const Outcome o = users().remove(tavlen);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.message, QStringLiteral("ไม่สามารถลบ USER นี้ได้"));
    // Only the exact name is reserved.
    const qint64 other = addUser(QStringLiteral("Tavlen"), QVariant(), 0);
    // This row went in through addUser because add refuses a name that differs from a stored one
    // only in case.
    EXPECT_TRUE(users().remove(other).done);
    EXPECT_TRUE(users().find(tavlen).has_value());
}

TEST_F(UserTableTest, TheLastAdministratorWhoCanLogInStaysWhileTheLoginIsOn) {
    // "tavlen" is an administrator without a password: he cannot log in, so admin is the last.
    setLogin(true);
    EXPECT_TRUE(users().isLastAdministrator(admin));
    EXPECT_FALSE(users().remove(admin).done);
    EXPECT_FALSE(users().change({admin, {}, {}, QStringLiteral("1")}).done);
    // Being the last administrator blocks only removal and a lower level; a new password with the
    // level kept at 2 goes through.
    EXPECT_TRUE(users().change({admin, QStringLiteral("adm2"), QStringLiteral("adm2"), QStringLiteral("2")}).done);
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {admin}).toInt(), 2);
    EXPECT_FALSE(users().isLastAdministrator(staff));

    // A second administrator with a password frees the first.
    const qint64 second = addUser(QStringLiteral("admin2"), Vantrel_Module::HashPassword(QStringLiteral("x")), 2);
    // Allowed because admin2 can now log in at level 2. It also leaves admin at level 1, which
    // makes admin2 the last one for the next step.
    EXPECT_TRUE(users().change({admin, {}, {}, QStringLiteral("1")}).done);
    EXPECT_FALSE(users().remove(second).done);  // now the last one

    // With the login off there is no last administrator to keep.
    setLogin(false);
    EXPECT_TRUE(users().remove(second).done);
}

TEST_F(UserTableTest, RemoveActsOnTheRowIdOnly) {
    const qint64 twin = addUser(QStringLiteral("staff2"), QVariant(), 0);
    ASSERT_TRUE(users().remove(staff).done);
    EXPECT_FALSE(users().find(staff).has_value());
    EXPECT_TRUE(users().find(twin).has_value());
    // The id no longer matches a row, so the result is a refusal rather than a silent success.
    EXPECT_FALSE(users().remove(staff).done);  // gone already: said, nothing else removed
    EXPECT_TRUE(users().find(twin).has_value());
}

TEST_F(UserTableTest, ARefusedWriteIsRaisedAndChangesNothing) {
    // The trigger aborts each update of a user row inside the database, after the entries have
    // passed the checks. Such a failure must surface as an exception, not as an Outcome that is
    // merely not done.
    db.execute(QStringLiteral(
        "create trigger no_writes before update on \"user\" begin select raise(abort, 'read only'); end"));
    const QVariant before = storedPassword(QStringLiteral("Somchai"));
    EXPECT_ANY_THROW(users().change({somchai, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("2")}));
    EXPECT_EQ(storedPassword(QStringLiteral("Somchai")), before);
    // The call asked for a new password and level 2 together; neither may be stored, so the level
    // is still the 1 from SetUp.
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {somchai}).toInt(), 1);
}
