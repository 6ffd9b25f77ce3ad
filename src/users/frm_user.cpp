/*
 * Drives a user maintenance form: a level filter chooses the rows of a grid, and an entry frame
 * adds, changes or deletes one user. Picking a row stores its id and name, then turns the login's
 * rights into enabled or disabled buttons and boxes. Later handlers read those enabled states
 * back, so they are the form's record of what is allowed, not mere decoration. AddingNew decides
 * whether a save adds a user or changes the picked one. A completed save or delete, and a cancel,
 * pass through returnToBrowse, which resets this shared state and reads the list again.
 */
#include "frm_user.h"

#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/conventions.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QHBoxLayout>

namespace vw::users {

using Vantrel_Module::LoginLevel;
using Vantrel_Module::LoginUserName;
using vw::step;
using namespace vw::forms;

namespace {

// The values equal the numbers given to addButton in the constructor and run without a gap, which
// the range check in Toolbar_ButtonClick relies on.
enum Button { AddButton = 1, DeleteButton, SaveButton, CancelButton, ExitButton };

// The boxes' places in the entry frame, top to bottom: label index, caption, box index.
struct EntryRow {
    int label;
    const char16_t* caption;
    // The index into Text. It does not rise down the form: the new password is box 4 and its
    // confirmation box 2.
    int box;  // -1: the level list and its box
};
// The order here is the order on screen. The constructor starts at 300 twips and adds 660 per row,
// so the fifth row, the level, has its frame at 300 + 4 * 660 = 2940 and its list at 2970.
const EntryRow kRows[] = {
    {0, u"ชื่อผู้ใช้", 0}, {1, u"รหัสผ่าน", 1}, {2, u"รหัสผ่านใหม่", 4}, {3, u"รหัสผ่าน อีกครั้ง", 2}, {4, u"ระดับผู้ใช้", -1},
};

// Changes the colour only; callers switch the box on or off themselves and must keep the two in
// step.
void setShade(QLineEdit* box, bool white) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, white ? QColor(255, 255, 255) : QColor(128, 128, 128));
    box->setPalette(p);
}

// The password is not selected, so handlers that need it fetch the row by id through table(). The
// name "user" is quoted because it is a reserved word in SQL.
QString listSource() { return QStringLiteral("select username, level from \"user\" where level = ?"); }

// The text promises that the typed data is still there. That holds because a failed save returns
// before returnToBrowse clears the boxes.
QString writeFailedMessage(const QString& description) {
    return QStringLiteral("บันทึกข้อมูลผู้ใช้ไม่สำเร็จ ข้อมูลที่ป้อนยังอยู่\n%1").arg(description);
}
QString deleteFailedMessage(const QString& description) {
    return QStringLiteral("ลบข้อมูลผู้ใช้ไม่สำเร็จ\n%1").arg(description);
}
// An error that already names its field, or has another number, is passed on unchanged.
QString describe(const std::exception& e) {
    // The only typed text stored as typed is the name: a text too long is the name box's.
    if (auto* v = dynamic_cast<const vw::Error*>(&e); v && v->number() == 3163 && v->field().isEmpty())
        return vw::failureText(vw::Error(v->number(), v->description(), QStringLiteral("username")));
    return vw::failureText(e);
}

}  // namespace

frmUser::frmUser() {
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("ข้อมูลผู้ใช้"));
    setControlBox(false);
    resizeTwips(this, 8160, 5640);

    for (Picture p : {Picture::Add, Picture::Delete, Picture::Save, Picture::Cancel, Picture::Exit}) ImageList1.add(p);
    Toolbar = new NumberedToolbar(this);
    Toolbar->setImageList(&ImageList1);
    Toolbar->addButton(1, QStringLiteral("เพิ่มผู้ใช้ใหม่"));
    Toolbar->addButton(2, QStringLiteral("ลบผู้ใช้"));
    Toolbar->addButton(3, QStringLiteral("บันทึกข้อมูลผู้ใช้"));
    Toolbar->addButton(4, QStringLiteral("ยกเลิกการบันทึกข้อมูลผู้ใช้"));
    Toolbar->addButton(5, QStringLiteral("ออก"));
    placeTwips(Toolbar, 0, 0, 8160, 540);
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 600, 7920, 560);
    auto* filter = new QHBoxLayout(Frame2);
    filter->setContentsMargins(8, 2, 8, 2);
    const QStringList levels = LevelNames();
    // The option's index doubles as the level number: chosenLevel returns it and the list query is
    // bound to it.
    for (int i = 0; i < 3; ++i) filter->addWidget(Option1.create(i, Frame2, levels[i]));
    filter->addStretch();
    Option1.onClick([this](int i) { Option1_Click(i); });

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->hide();
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("ชื่อผู้ใช้"), QStringLiteral("username"), {}, 1900},
                         {QStringLiteral("level"), QStringLiteral("level"), {}, 700}});
    DBGrid1->setAllowAddNew(false);
    DBGrid1->setAllowDelete(false);
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setDataSource(Data1);
    placeTwips(DBGrid1, 120, 1260, 3120, 4200);
    connect(DBGrid1, &DbGrid::rowPick, this, [this] { DBGrid1_RowPick(); });

    QGroupBox* entry = Frame.create(0, this);
    placeTwips(entry, 3360, 1260, 4680, 4200);
    double top = 300;
    for (const EntryRow& r : kRows) {
        QFrame* f = Frame1.create(r.label, entry);
        f->setFrameShape(QFrame::Box);
        placeTwips(f, 120, top, 1800, 480);
        placeTwips(Label1.create(r.label, f, QString::fromUtf16(r.caption)), 90, 75, 1650, 330);
        if (r.box >= 0) {
            QLineEdit* box = Text.create(r.box, entry);
            box->setMaxLength(10);
            if (r.box != 0) box->setEchoMode(QLineEdit::Password);
            placeTwips(box, 2040, top + 30, 2400, 420);
        } else {
            // The list and Text(3) share this row and show the same level, the list's position
            // being the level number.
            Combo1 = new QComboBox(entry);
            Combo1->setObjectName(QStringLiteral("Combo1"));
            setupComboBox(Combo1, false);
            Combo1->addItems(levels);
            placeTwips(Combo1, 2040, top + 30, 1800, 420);
            placeTwips(Text.create(3, entry), 3900, top + 30, 540, 420);
        }
        top += 660;
    }
    // Tab follows the rows on screen, hence box 4 before box 2. Enter takes the same path but
    // leaves out the list.
    vw::forms::setTabOrder({Text(0), Text(1), Text(4), Text(2), Combo1, Text(3)});
    vw::forms::enterMovesOn({Text(0), Text(1), Text(4), Text(2), Text(3)});
    Text.onChange([this](int i) { Text_Change(i); });
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });
    BoxEvents::of(Combo1);
    connect(BoxEvents::of(Combo1), &BoxEvents::click, this, [this] { Combo1_Click(); });

    vw::forms::setFieldBoxes(this, {{QStringLiteral("username"), QStringLiteral("Text(0)")},
                                     {QStringLiteral("level"), QStringLiteral("Text(3)")}});
    // Must stay last: it uses the data control, toolbar, options and boxes built above.
    Form_Load();
}

// Sets the browsing state: only Exit, plus Add if the login may add, with the entry frame closed.
// The database name and the checked option must be in place before requery uses them.
void frmUser::Form_Load() {
    step([this] { Data1->setDatabaseName(vw::mainDatabasePath()); });
    step([this] { Option1(0)->setChecked(true); });
    step([this] { requery(); });
    step([this] {
        Toolbar->enableOnly({ExitButton});
        Toolbar->setButtonEnabled(AddButton, CanAdd(LoginLevel));
    });
    step([this] { Frame(0)->setEnabled(false); });
    // The casts give the braced list one element type; without them the mixed pointer types would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(Text(4)), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text(3))})
        w->setEnabled(false);
}

void frmUser::Form_Activate() { step([this] { requery(); }); }

void frmUser::Option1_Click(int) { step([this] { requery(); }); }

int frmUser::chosenLevel() const {
    for (int i : Option1.indexes())
        if (Option1(i)->isChecked()) return i;
    // With no option checked the list falls back to level 0.
    return 0;
}

void frmUser::requery() {
    Data1->setRecordSource(listSource(), {chosenLevel()});
    Data1->refresh();
}

// Id and name are stored before the boxes are filled, so a row with a Null level still counts as
// picked: the error is raised in the last step, after the name is shown.
void frmUser::ShowUser() {
    auto rs = Data1->recordset();
    pickedId_ = rs.bookmark().toLongLong();
    pickedName_ = rs.value(QStringLiteral("username")).toString();
    step([&] { setBoxText(Text(0), Vantrel_Module::NullToBlank(rs.value(QStringLiteral("username"))).toString()); });
    step([&] {
        const QVariant level = rs.value(QStringLiteral("level"));
        if (vw::isNull(level)) vw::raiseInvalidUseOfNull();
        setBoxText(Text(3), level.toString());
    });
}

void frmUser::ClearUserFields() {
    for (int i = 0; i <= 4; ++i) setBoxText(Text(i), QString());
}

void frmUser::DBGrid1_RowPick() {
    // Forgets the previous row first. If ShowUser fails early, the id stays 0 and Text_LostFocus
    // does nothing, instead of working on the old user.
    pickedId_ = 0;
    pickedName_.clear();
    step([this] { Frame2->setEnabled(false); });
    AddingNew = false;
    step([this] {
        Toolbar->setButtonEnabled(AddButton, false);
        if (LoginLevel == kAdministrator) Toolbar->setButtonEnabled(DeleteButton, true);
        Toolbar->setButtonsEnabled({SaveButton, CancelButton}, {ExitButton});
    });
    step([this] { ShowUser(); });
    // A box inside a disabled frame reports itself disabled and cannot take the focus, so the
    // frame has to open before the focus calls below.
    step([this] { Frame(0)->setEnabled(true); });
    // Stays true when the lookup fails or finds no row, so a password that could not be read is
    // not taken for a missing one.
    bool hasPassword = true;
    step([this, &hasPassword] {
        if (const auto row = table().find(pickedId_)) hasPassword = HasPassword(row->password);
    });
    const PickRights r =
        RightsOnPick(LoginLevel, IsOwnRow(pickedName_, LoginUserName), IsReservedUser(pickedName_), hasPassword);
    Toolbar->setButtonEnabled(SaveButton, r.saveOn);
    if (!r.deleteOn) Toolbar->setButtonEnabled(DeleteButton, false);
    // The rights for this box and for the level are optional: without a value the control keeps
    // its present state.
    if (r.passwordBoxOn) Text(1)->setEnabled(*r.passwordBoxOn);
    if (r.levelOn) {
        Combo1->setEnabled(*r.levelOn);
        Text(3)->setEnabled(*r.levelOn);
    }
    // The name is fixed for an existing user; the change built by StoreUser carries no name.
    Text(0)->setEnabled(false);
    // returnToBrowse leaves both boxes enabled, so each pick has to close them before the rights
    // may open them again.
    for (int i : {4, 2}) {
        Text(i)->setEnabled(false);
        setShade(Text(i), false);
    }
    // Either the new password can be typed at once, or the focus goes to the current password,
    // whose check in Text_LostFocus may open the boxes later.
    if (r.newPasswordOpen) openNewPasswordBoxes();
    else step([this] { setFocusTo(Text(1)); });
}

// Enabling Text(4) also tells the save that a new password is being set, so this is more than a
// display step.
void frmUser::openNewPasswordBoxes() {
    Toolbar->setButtonEnabled(SaveButton, true);
    for (int i : {4, 2}) {
        Text(i)->setEnabled(true);
        setShade(Text(i), true);
    }
    step([this] { setFocusTo(Text(4)); });
}

// Text(3) is what gets saved; the list only writes its position there.
void frmUser::Combo1_Click() {
    step([this] { setBoxText(Text(3), QString::number(Combo1->currentIndex())); });
}

void frmUser::Text_Change(int index) {
    if (index != 3) return;
    step([this] {
        // An entry that is no level raises an error before the list is touched, so the list keeps
        // its former position.
        const auto entry = LevelEntryFor(Text(3)->text());
        if (!entry) vw::raiseNumbered(vw::err::InvalidPropertyValue, QStringLiteral("ระดับผู้ใช้ต้องเป็น 0, 1 หรือ 2 กรุณาแก้ให้ถูกต้อง"));
        Combo1->setCurrentIndex(*entry);
    });
}

void frmUser::Text_LostFocus(int index) {
    // Applies only to the current password of a picked row. While adding, box 1 holds the new
    // user's password and there is nothing stored to compare it with.
    if (index != 1 || AddingNew || pickedId_ == 0) return;
    step([this] {
        const auto row = table().find(pickedId_);
        if (!row || !CurrentPasswordPasses(Text(1)->text(), row->password)) return;
        if (CurrentPasswordOpens(LoginLevel, IsOwnRow(pickedName_, LoginUserName))) openNewPasswordBoxes();
    });
}

// For a new user, box 1 is the password and box 2 its confirmation; for an existing user
// TestPassword1 compares box 4 with box 2 instead.
bool frmUser::TestPassword() const { return PasswordsAgree(Text(1)->text(), Text(2)->text()); }
bool frmUser::TestPassword1() const { return PasswordsAgree(Text(4)->text(), Text(2)->text()); }

Outcome frmUser::StoreUser() {
    if (AddingNew) return table().add({Text(0)->text(), Text(1)->text(), Text(2)->text(), Text(3)->text()});
    UserChange c;
    c.id = pickedId_;
    // Only boxes opened for this row count: texts typed for another row stay unused.
    if (Text(4)->isEnabled()) {
        c.newPassword = Text(4)->text();
        c.confirmation = Text(2)->text();
    }
    // Example: if the level box is closed for the picked row, levelText is left unset even though
    // the box shows a level.
    if (Text(3)->isEnabled()) c.levelText = Text(3)->text();
    return table().change(c);
}

void frmUser::refuse(const Outcome& outcome) {
    vw::msgBox(outcome.message);
    // A negative box number means no box is to blame. A closed box is passed over because it
    // cannot take the focus.
    if (outcome.box >= 0 && Text.exists(outcome.box) && Text(outcome.box)->isEnabled())
        step([&] { setFocusTo(Text(outcome.box)); });
}

void frmUser::Toolbar_ButtonClick(int index) {
    // The buttons' states carry the rights; a command whose button is off does nothing.
    if (index < AddButton || index > ExitButton || !Toolbar->isButtonEnabled(index)) return;
    switch (index) {
    case AddButton:
        runSteps({[&] { Toolbar->enableOnly({SaveButton, CancelButton}); },
                  [&] {
                      Frame(0)->setEnabled(true);
                      Frame2->setEnabled(false);
                  },
                  [&] { AddingNew = true; },
                  [&] {
                      setShade(Text(4), false);
                      // With box 4 closed, a new user's password goes into boxes 1 and 2, the pair
                      // that TestPassword compares.
                      Text(4)->setEnabled(false);
                  },
                  [&] {
                      for (QWidget* w : {static_cast<QWidget*>(Text(0)), static_cast<QWidget*>(Text(3)),
                                         static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text(1)),
                                         static_cast<QWidget*>(Text(2))})
                          w->setEnabled(true);
                      setShade(Text(2), true);
                  },
                  [&] { setFocusTo(Text(0)); }});
        break;
    case DeleteButton: {
        if (!CanDelete(LoginLevel)) return;
        Outcome can = Outcome::refused(QString());
        // Asked before the question, so nobody confirms a deletion that would be refused. If the
        // check itself fails, nothing is deleted.
        if (!step([&] { can = table().removable(pickedId_); })) return;
        if (!can.done) {
            vw::msgBox(can.message);
            return;
        }
        if (vw::msgBox(DeleteQuestion(), vw::MsgButtons::YesNo) != vw::MsgAnswer::Yes) return;
        try {
            const Outcome done = table().remove(pickedId_);
            // The removal can still be refused after the user has said yes, so its outcome is
            // checked as well.
            if (!done.done) return refuse(done);
        } catch (const std::exception& e) {
            vw::msgBox(deleteFailedMessage(describe(e)));
            return;
        }
        returnToBrowse();
        break;
    }
    case SaveButton: {
        // A new user needs box 1 equal to box 2. For an existing user, a closed box 4 means no
        // password change and nothing to compare; an open one must equal box 2.
        const bool confirmed = AddingNew ? TestPassword() : (!Text(4)->isEnabled() || TestPassword1());
        if (!confirmed) {
            vw::msgBox(PasswordsDifferMessage());
            setBoxText(Text(1), QString());
            setBoxText(Text(2), QString());
            step([&] { setFocusTo(Text(1)); });
            return;
        }
        try {
            const Outcome done = StoreUser();
            // A refusal leaves the boxes and the picked row as they are, so the user can correct
            // the entry and save again.
            if (!done.done) return refuse(done);
        } catch (const std::exception& e) {
            vw::msgBox(writeFailedMessage(describe(e)));
            return;
        }
        returnToBrowse();
        break;
    }
    case CancelButton: returnToBrowse(); break;
    case ExitButton: unload(); break;
    default: break;
    }
}

void frmUser::returnToBrowse() {
    step([this] { Frame2->setEnabled(true); });
    step([this] {
        Toolbar->enableOnly({ExitButton});
        Toolbar->setButtonEnabled(AddButton, CanAdd(LoginLevel));
    });
    step([this] { ClearUserFields(); });
    for (int i : {4, 2}) {
        // Resets the boxes to open and white for the next use; the entry frame, closed just below,
        // keeps them from being typed in meanwhile.
        Text(i)->setEnabled(true);
        setShade(Text(i), true);
    }
    step([this] { Frame(0)->setEnabled(false); });
    AddingNew = false;
    pickedId_ = 0;
    pickedName_.clear();
    // Comes after the write, so the grid shows the added, changed or removed user.
    step([this] { requery(); });
}

frmUser* ShowUserForm(QWidget* parent) {
    auto* f = new frmUser;
    // Passing the flags keeps the form a separate window; setParent with the parent alone would
    // clear them and embed it in the parent.
    if (parent) f->setParent(parent, f->windowFlags());
    // The form deletes itself when closed, so the caller must neither delete the returned pointer
    // nor use it after that. show() returns at once, while the form still blocks input to the
    // other windows.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    return f;
}

}  // namespace vw::users
