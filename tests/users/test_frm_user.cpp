/*
 * Drives the user form the way its users do and checks its boxes, toolbar buttons, messages and
 * the rows it stores. A test usually opens the form at a login level, picks a row or presses Add,
 * types, leaves the password box and saves, then reads the table. Frame2, which holds the level
 * filter, is enabled while browsing and disabled while editing, so the tests use it to tell the
 * two states apart. Messages and questions go to the sink, which also gives the scripted answers.
 */
#include "users_fixture.h"

#include "platform/forms/box_events.h"
#include "shell/frm_startup.h"
#include "shell/main_window.h"
#include "users/frm_user.h"

#include <QAction>
#include <QTest>
#include <QDir>

using namespace vw::users;
using vw::shell::frmMain;

namespace {
// The numbers the toolbar knows its buttons by. The expected button lists are written in this
// rising order.
enum { Add = 1, Delete = 2, Save = 3, Cancel = 4, Exit = 5 };
}

class FrmUserTest : public UsersTest {
protected:
    void SetUp() override {
        UsersTest::SetUp();
        // The one user whose password is stored in the legacy form, so that the tests can see when
        // a save replaces it and when it must stay as it was.
        somchai = addUser(QStringLiteral("somchai"), legacy(QStringLiteral("Old1")), 0);
        malee = addUser(QStringLiteral("malee"), Vantrel_Module::HashPassword(QStringLiteral("ml")), 1);
        admin = addUser(QStringLiteral("admin"), Vantrel_Module::HashPassword(QStringLiteral("adm")), 2);
        // No password and a level outside 0 to 2: this user must not turn up in the list of any
        // level.
        addUser(QStringLiteral("odd"), QVariant(), 3);
    }
    // Opens the form as the user of that level and name (no name: the login switched off).
    frmUser* open(int level, const QString& name = QString()) {
        // Level and name are module-wide and outlive a form, so both are set at each opening,
        // before the form is made.
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        Vantrel_Module::LoginUserName = name;
        form = ShowUserForm(nullptr);
        QApplication::processEvents();
        return form;
    }
    void choose(int level) {
        form->Option1(level)->click();
        QApplication::processEvents();
    }
    // Reads the grid's first column, so it gives the names as shown, for the chosen level only and
    // in the order of the list.
    QStringList listed() {
        QStringList names;
        for (int r = 0; r < form->Data1->recordCount(); ++r) names << form->DBGrid1->cellText(r, 0);
        return names;
    }
    // Picks the user's row in the list, choosing its level first (the filter is off while
    // editing: cancel first, as the user must).
    void pick(const QString& name, int level) {
        if (form->chosenLevel() != level) {
            // A disabled Frame2 means that a row is being edited.
            if (!form->Frame2->isEnabled()) click(Cancel);
            choose(level);
        }
        // indexOf gives -1 for a name that is not listed. The assertion then leaves pick() only;
        // the calling test goes on with its next line, already marked as failed.
        const int row = static_cast<int>(listed().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        // Moving the recordset stands in for the click on the grid, so the pick handler has to be
        // called by hand after it.
        form->Data1->moveTo(row);
        form->DBGrid1_RowPick();
    }
    // Sets the text without moving the focus, so the check of the current password does not run by
    // itself. Tests that need it call leavePassword() afterwards.
    void type(int box, const QString& text) { vw::forms::setBoxText(form->Text(box), text); }
    void leavePassword() { form->Text_LostFocus(1); }
    // Calls the handler directly and does not look at whether the button is enabled; on() and
    // buttons() are there to check that.
    void click(int button) { form->Toolbar_ButtonClick(button); }
    bool on(int button) { return form->Toolbar->isButtonEnabled(button); }
    std::vector<int> buttons() { return form->Toolbar->enabledButtons(); }

    frmUser* form = nullptr;
    qint64 somchai = 0, malee = 0, admin = 0;
};

TEST_F(FrmUserTest, OpensBrowsingStaffAndListsByLevel) {
    open(2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ข้อมูลผู้ใช้"));
    EXPECT_TRUE(form->Option1(0)->isChecked());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("somchai")});
    // While browsing, an administrator can only add or leave. Delete, Save and Cancel come with a
    // picked row.
    EXPECT_EQ(buttons(), (std::vector<int>{Add, Exit}));
    EXPECT_FALSE(form->Frame(0)->isEnabled());
    EXPECT_TRUE(form->Frame2->isEnabled());
    choose(1);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("malee")});
    choose(2);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("tavlen"), QStringLiteral("admin")}));
    // The list never shows a password and takes no typing.
    EXPECT_EQ(form->DBGrid1->columnCount(), 2);
    EXPECT_FALSE(form->DBGrid1->allowUpdate());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    // Opened again one level lower: without administrator rights there is no Add either.
    open(1);
    EXPECT_EQ(buttons(), std::vector<int>{Exit});
}

TEST_F(FrmUserTest, StaffChangesOnlyHisOwnPasswordAfterTypingIt) {
    open(0, QStringLiteral("somchai"));
    // The password typed below is the right one for this row, so what keeps the fields shut is
    // that the row is not the user's own.
    pick(QStringLiteral("malee"), 1);  // another user's row: nothing opens, even with her password
    EXPECT_FALSE(on(Save));
    EXPECT_FALSE(on(Delete));
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_FALSE(form->Text(3)->isEnabled());
    EXPECT_TRUE(form->Text(1)->isEnabled());
    type(1, QStringLiteral("ml"));
    leavePassword();
    EXPECT_FALSE(form->Text(4)->isEnabled());
    EXPECT_FALSE(on(Save));

    // The row above is still being edited, so pick() cancels first and then goes back to level 0.
    pick(QStringLiteral("somchai"), 0);
    type(1, QStringLiteral("old1"));  // wrong case: nothing, and no message
    leavePassword();
    EXPECT_FALSE(form->Text(4)->isEnabled());
    type(1, QStringLiteral("Old1"));
    leavePassword();
    EXPECT_TRUE(form->Text(4)->isEnabled());
    EXPECT_TRUE(form->Text(2)->isEnabled());
    EXPECT_TRUE(on(Save));
    EXPECT_EQ(sink.count(), 0);

    // A confirmation that differs: both password boxes emptied, the new one kept.
    type(4, QStringLiteral("New1"));
    type(2, QStringLiteral("new1"));
    click(Save);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("รหัสผ่านป้อนไม่เหมือนกัน ป้อนรหัสผ่านใหม่")});
    EXPECT_TRUE(form->Text(1)->text().isEmpty());
    EXPECT_TRUE(form->Text(2)->text().isEmpty());
    EXPECT_EQ(form->Text(4)->text(), QStringLiteral("New1"));
    // Still editing after the refusal, so the user can try again without picking the row once
    // more.
    EXPECT_FALSE(form->Frame2->isEnabled());

    // Only the confirmation is typed again. The refusal emptied the current-password box too, yet
    // the save goes through, so the check passed earlier still holds for this edit.
    type(2, QStringLiteral("New1"));
    click(Save);
    expectHashOf(QStringLiteral("somchai"), QStringLiteral("New1"));  // the legacy form replaced
    // A staff user's save changes the password and leaves the level alone.
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {somchai}).toInt(), 0);
    EXPECT_TRUE(form->Frame2->isEnabled());
    EXPECT_TRUE(form->Text(4)->text().isEmpty());
}

TEST_F(FrmUserTest, AnAdministratorChangesALevelAtOnceAndAPasswordAfterTheCurrentOne) {
    open(2, QStringLiteral("admin"));
    // Kept to compare with later: saving with no new password typed must not rewrite the stored
    // one.
    const QVariant before = storedPassword(QStringLiteral("somchai"));
    pick(QStringLiteral("somchai"), 0);
    EXPECT_EQ(buttons(), (std::vector<int>{Delete, Save, Cancel}));
    EXPECT_FALSE(form->Text(0)->isEnabled());
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("somchai"));
    // Setting the index from code is followed by the click handler, as a choice by hand would be.
    // The handler copies the level into box 3, the box the save reads.
    form->Combo1->setCurrentIndex(1);
    form->Combo1_Click();
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("1"));
    click(Save);
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {somchai}).toInt(), 1);
    EXPECT_EQ(storedPassword(QStringLiteral("somchai")), before);  // the legacy form untouched

    // Texts typed for one row are not used on the next.
    pick(QStringLiteral("malee"), 1);
    type(1, QStringLiteral("ml"));
    leavePassword();
    ASSERT_TRUE(form->Text(4)->isEnabled());
    type(4, QStringLiteral("M2"));
    type(2, QStringLiteral("M2"));
    // Level 1 here and not 0, because the save above moved this user up.
    pick(QStringLiteral("somchai"), 1);
    EXPECT_EQ(form->Text(4)->text(), QStringLiteral("M2"));  // kept, but shut
    EXPECT_FALSE(form->Text(4)->isEnabled());
    // The new password and its confirmation still hold M2 from the other row. Saving must not give
    // it to this user.
    click(Save);
    EXPECT_EQ(storedPassword(QStringLiteral("somchai")), before);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(FrmUserTest, TheReservedUserGetsAFirstPasswordThenNeedsIt) {
    open(2);  // the login off: administrator rights, no row one's own
    pick(QStringLiteral("tavlen"), 2);
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_FALSE(form->Text(3)->isEnabled());
    EXPECT_TRUE(on(Delete));
    EXPECT_TRUE(form->Text(4)->isEnabled());  // no current password to type
    EXPECT_FALSE(form->Text(1)->isEnabled());
    // Delete is enabled for this row, but the handler refuses with a message in place of the usual
    // question, and the edit goes on.
    click(Delete);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("ไม่สามารถลบ USER นี้ได้")});
    EXPECT_FALSE(form->Frame2->isEnabled());  // still editing
    type(4, QStringLiteral("Tv1"));
    type(2, QStringLiteral("Tv1"));
    click(Save);
    expectHashOf(QStringLiteral("tavlen"), QStringLiteral("Tv1"));
    // The first password is written without touching the level, whose boxes are shut for this
    // user.
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where username = 'tavlen'")).toInt(), 2);

    // The same row picked again behaves differently now: a password is stored, so the new-password
    // box stays shut until the current one has been typed.
    pick(QStringLiteral("tavlen"), 2);
    EXPECT_FALSE(form->Text(4)->isEnabled());
    EXPECT_TRUE(form->Text(1)->isEnabled());
    type(1, QStringLiteral("Tv1"));
    leavePassword();
    EXPECT_TRUE(form->Text(4)->isEnabled());
}

TEST_F(FrmUserTest, TheLevelBoxAndTheLevelListKeepInStep) {
    open(2);
    pick(QStringLiteral("malee"), 1);
    EXPECT_EQ(form->Combo1->currentIndex(), 1);
    // Typing a level moves the list to it; the test before went the other way, from the list to
    // the box.
    type(3, QStringLiteral("2"));
    EXPECT_EQ(form->Combo1->currentIndex(), 2);
    // A number that is no level gives a message at once and leaves the list on the last valid
    // choice, so box and list differ until the text is put right.
    type(3, QStringLiteral("5"));
    EXPECT_EQ(form->Combo1->currentIndex(), 2);
    EXPECT_EQ(sink.count(), 1);
    click(Save);  // 5 is no level: refused, the row and the box as they were
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("5"));
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {malee}).toInt(), 1);
    // An empty box counts as level 0 in the list.
    type(3, QString());
    EXPECT_EQ(form->Combo1->currentIndex(), 0);
}

TEST_F(FrmUserTest, AddingRefusalsKeepWhatWasTyped) {
    open(2);
    click(Add);
    EXPECT_EQ(buttons(), (std::vector<int>{Save, Cancel}));
    EXPECT_FALSE(form->Frame2->isEnabled());
    // For a new user the password goes into box 1 and its confirmation into box 2. Box 4, the new
    // password of an existing user, is not used.
    EXPECT_FALSE(form->Text(4)->isEnabled());
    // The name differs from an existing one only in case and is still a duplicate. The message
    // names it as typed, and all boxes keep their text so that only the name has to be changed.
    type(0, QStringLiteral("MALEE"));
    type(1, QStringLiteral("pw"));
    type(2, QStringLiteral("pw"));
    click(Save);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("MALEE")));
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("MALEE"));
    EXPECT_EQ(form->Text(1)->text(), QStringLiteral("pw"));
    EXPECT_TRUE(form->AddingNew);

    type(0, QStringLiteral("nurse"));
    // The confirmation is compared with case, unlike the name.
    type(2, QStringLiteral("PW"));
    click(Save);
    EXPECT_EQ(sink.texts().back(), QStringLiteral("รหัสผ่านป้อนไม่เหมือนกัน ป้อนรหัสผ่านใหม่"));
    EXPECT_TRUE(form->Text(1)->text().isEmpty());
    EXPECT_TRUE(form->Text(2)->text().isEmpty());
    EXPECT_FALSE(form->Frame2->isEnabled());
    // The mismatch emptied both boxes, so they agree now. Equal is not enough: a new user needs a
    // password, and this is the third message.
    click(Save);  // both empty: no password, refused
    EXPECT_EQ(sink.count(), 3);
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("nurse"));

    click(Cancel);
    EXPECT_TRUE(form->Text(0)->text().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from \"user\" where username = 'nurse'")).toInt(), 0);
    // Adding starts afresh after a cancel, with the confirmation box open again.
    click(Add);
    EXPECT_TRUE(form->Text(2)->isEnabled());
}

TEST_F(FrmUserTest, ARefusedWriteKeepsTheStateAndTheTypedValues) {
    // The trigger makes the database itself refuse the insert after the form's own checks have
    // passed, which is the only way to reach the failure of the write.
    db.execute(QStringLiteral(
        "create trigger no_adds before insert on \"user\" begin select raise(abort, 'disk is read only'); end"));
    open(2);
    click(Add);
    type(0, QStringLiteral("nurse"));
    type(1, QStringLiteral("pw"));
    type(2, QStringLiteral("pw"));
    type(3, QStringLiteral("1"));
    click(Save);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("disk is read only")));
    EXPECT_TRUE(form->AddingNew);
    EXPECT_EQ(buttons(), (std::vector<int>{Save, Cancel}));
    // Unlike a mismatch, a failed write empties nothing, so the user can press Save again.
    for (int box : {0, 1, 2, 3}) EXPECT_FALSE(form->Text(box)->text().isEmpty()) << box;
}

TEST_F(FrmUserTest, DeleteActsOnThePickedUserAfterTheListWasReadAgain) {
    addUser(QStringLiteral("anan"), QVariant(), 0);
    open(2);
    pick(QStringLiteral("anan"), 0);
    // The picked user and the list's current row now differ. Delete has to go by the one picked,
    // or it would remove somchai.
    form->Form_Activate();  // the list read again: its first row is current now
    EXPECT_EQ(form->DBGrid1->columnText(0), QStringLiteral("somchai"));
    sink.script({vw::MsgAnswer::No});
    click(Delete);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("ต้องการลบข้อมูลผู้ใช้รายการนี้")});
    // Six: the four users of the set-up, the reserved one and anan. Answering No removes nobody
    // and keeps the row in edit.
    EXPECT_EQ(userCount(), 6);
    EXPECT_FALSE(form->Frame2->isEnabled());
    sink.script({vw::MsgAnswer::Yes});
    click(Delete);
    EXPECT_EQ(userCount(), 5);
    // idOf gives 0 for a name that is not in the table.
    EXPECT_EQ(idOf(QStringLiteral("anan")), 0);
    EXPECT_NE(idOf(QStringLiteral("somchai")), 0);
    EXPECT_TRUE(form->Frame2->isEnabled());
}

TEST_F(FrmUserTest, TheLastAdministratorIsKeptWhileTheLoginIsOn) {
    // Switched on before the form opens; with the login off, the tests above work without a named
    // user.
    setLogin(true);
    open(2, QStringLiteral("admin"));
    // The reserved user has level 2 as well, but that does not keep admin from being the last
    // administrator here.
    pick(QStringLiteral("admin"), 2);
    click(Delete);
    ASSERT_EQ(sink.count(), 1);  // refused before the question
    EXPECT_NE(idOf(QStringLiteral("admin")), 0);
    // Lowering the level would leave no administrator just as deleting would, so the save is
    // refused too and the row keeps level 2.
    type(3, QStringLiteral("1"));
    click(Save);
    EXPECT_EQ(sink.count(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select level from \"user\" where rowid = ?"), {admin}).toInt(), 2);
}

// Through the real focus: Enter leaves the password box, whose check opens the new-password
// box and moves the focus there.
TEST_F(FrmUserTest, EnterLeavesThePasswordBoxAndRunsTheCheck) {
    open(2, QStringLiteral("admin"));
    form->activateWindow();
    // Focus moves only in an active window, so the test waits up to two seconds for that and stops
    // if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 2000));
    pick(QStringLiteral("malee"), 1);
    vw::forms::settleFocus();
    // Picking a row puts the focus into the current-password box, so the user can type at once.
    ASSERT_EQ(QApplication::focusWidget(), form->Text(1));
    // Real key presses, not type() and leavePassword(): the check must run because the focus
    // leaves the box.
    QTest::keyClicks(form->Text(1), QStringLiteral("ml"));
    QTest::keyClick(form->Text(1), Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_TRUE(form->Text(4)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Text(4));
    for (int box : {0, 1, 2, 4}) EXPECT_EQ(form->Text(box)->maxLength(), 10) << box;
    for (int box : {1, 2, 4}) EXPECT_EQ(form->Text(box)->echoMode(), QLineEdit::Password) << box;
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(FrmUserTest, ExitClosesTheForm) {
    open(2);
    click(Exit);
    // Lets the closing finish before the form is looked for by name.
    QApplication::processEvents();
    EXPECT_EQ(window(QStringLiteral("frmUser")), nullptr);
}

// An administrator adds a user of each level through the form; each logs in through the
// login form and gets the rights of the level.
TEST_F(FrmUserTest, NewUsersLogInWithTheRightsOfTheirLevel) {
    open(2);
    const struct {
        const char* name;
        const char* password;
        int level;
    } added[] = {{"staff1", "s1", 0}, {"manager1", "Mg1", 1}, {"admin1", "Ad1", 2}};
    for (const auto& u : added) {
        click(Add);
        type(0, QString::fromUtf8(u.name));
        type(1, QString::fromUtf8(u.password));
        type(2, QString::fromUtf8(u.password));
        // The level is chosen from the list here, as an administrator would do it, and not typed
        // into box 3.
        form->Combo1->setCurrentIndex(u.level);
        form->Combo1_Click();
        click(Save);
        expectHashOf(QString::fromUtf8(u.name), QString::fromUtf8(u.password));
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    click(Exit);
    QApplication::processEvents();

    setLogin(true);
    // The login below works on the module's own connection, so the test's connection is closed
    // first and opened again at the end.
    db.close();
    for (const auto& u : added) {
        SCOPED_TRACE(u.name);
        // Clears what the login before left behind, so that level and name can only come from this
        // one. The main database has to be opened again after it.
        Vantrel_Module::ResetModuleState();
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
        auto* login = new vw::shell::frmStartup;
        login->show();
        // Typed in capitals: the login finds the name whatever its case, and LoginUserName takes
        // the spelling stored in the table.
        login->Text(0)->setText(QString::fromUtf8(u.name).toUpper());
        login->Text(1)->setText(QString::fromUtf8(u.password));
        ASSERT_TRUE(login->LoginAttempt());
        EXPECT_EQ(Vantrel_Module::LoginLevel, u.level);
        EXPECT_EQ(Vantrel_Module::LoginUserName, QString::fromUtf8(u.name));
        frmMain w;
        // Sub1(1) needs level 1 and Sub3(0) level 2. The item must also be available in this main
        // window, so the expected value asks for both.
        EXPECT_EQ(w.item(QStringLiteral("Sub1(1)"))->isEnabled(), u.level >= 1 && w.available(QStringLiteral("Sub1(1)")));
        EXPECT_EQ(w.item(QStringLiteral("Sub3(0)"))->isEnabled(), u.level == 2 && w.available(QStringLiteral("Sub3(0)")));
        QApplication::processEvents();
    }
    db = vw::db::Database::open(dbPath());
}

// The Settings menu's user item opens the form, at every level.
TEST_F(FrmUserTest, TheSettingsMenuOpensTheForm) {
    // The table of screens is shared by all main windows, so the entry made here is taken out
    // again at the end of the test.
    frmMain::screens()[QStringLiteral("frmUser")] = [](frmMain& w) { ShowUserForm(&w); };
    setLogin(true);
    for (int level : {0, 1, 2}) {
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        auto* w = new frmMain;
        QAction* item = w->item(QStringLiteral("Sub3(1)"));
        ASSERT_TRUE(item->isEnabled()) << level;
        item->trigger();
        QApplication::processEvents();
        auto* f = window<frmUser>(QStringLiteral("frmUser"));
        ASSERT_NE(f, nullptr) << level;
        EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
        // The menu lets every level in; what a level may do is decided inside the form, where only
        // an administrator gets Add.
        EXPECT_EQ(f->Toolbar->isButtonEnabled(Add), level == 2);
        // The window goes before the next level's is made, so that the search by name does not
        // meet a form of this round.
        delete w;
        QApplication::processEvents();
    }
    frmMain::screens().erase(QStringLiteral("frmUser"));
}

// A picture of the form in the edit state, for the documentation:
// VW_SCREENSHOT_DIR=docs ./build/tests/users/test_users --gtest_filter=*Screenshot*
TEST_F(FrmUserTest, Screenshot) {
    open(2);
    pick(QStringLiteral("admin"), 2);
    // The right password opens the new-password box, so the picture shows the form with its edit
    // fields in use.
    type(1, QStringLiteral("adm"));
    leavePassword();
    QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    // Checked on every run. The file is written only when the variable names a folder, so an
    // ordinary run leaves nothing behind.
    EXPECT_FALSE(shot.isNull());
    const QString dir = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QStringLiteral("user-form.png")));
}
