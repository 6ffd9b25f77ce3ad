/*
 * Builds the login window and checks the typed name and password against the user table.
 * Command1_Click sends the first button to LoginAttempt and the second to the end of the run. A
 * successful attempt leaves the name and level in the shared LoginUserName and LoginLevel, then
 * hands over to the intro. A rejected one keeps the window open with the boxes to be retyped
 * cleared.
 */
#include "login_form.h"

#include "application.h"
#include "intro_form.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/scale.h"
#include "text_fit.h"
#include "schema_and_helpers/passwords.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::shell {

using namespace Vantrel_Module;
using vw::step;

frmStartup::frmStartup() {
    setObjectName(QStringLiteral("frmStartup"));
    setWindowTitle(QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    setControlBox(false);
    setWindowModality(Qt::ApplicationModal);
    // The form is made with new and nobody keeps it for deletion, so closing it must also free it.
    setAttribute(Qt::WA_DeleteOnClose);
    vw::forms::resizeTwips(this, 5595, 2145);

    QLineEdit* name = Text.create(0, this);
    name->setMaxLength(10);
    vw::forms::placeTwips(name, 2430, 240, 1860, 450);
    QLineEdit* password = Text.create(1, this);
    password->setMaxLength(10);
    password->setEchoMode(QLineEdit::Password);
    // The password shows as "*", whatever the style's own mask character.
    password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    vw::forms::placeTwips(password, 2430, 900, 1860, 420);
    vw::forms::placeTwips(Command1.create(0, this, QStringLiteral("เข้าระบบ")), 1500, 1560, 1140, 420);
    vw::forms::placeTwips(Command1.create(1, this, QStringLiteral("ออก")), 2985, 1560, 1140, 420);
    vw::forms::placeTwips(Frame1.create(2, this), 1140, 135, 1230, 555);
    vw::forms::placeTwips(Label1.create(0, Frame1(2), QStringLiteral("ขื่อผู้ใช้")), 105, 165, 1005, 330);
    vw::forms::placeTwips(Frame1.create(3, this), 1140, 795, 1230, 540);
    vw::forms::placeTwips(Label1.create(2, Frame1(3), QStringLiteral("รหัสผ่าน")), 105, 195, 1005, 300);
    // The array indexes have gaps: frames are 2 and 3, labels 0 and 2. Loops over them must name
    // the indexes that were created.
    for (int f : {2, 3}) Frame1(f)->setFocusPolicy(Qt::NoFocus);
    for (int l : {0, 2}) fitLabelText(Label1(l));

    vw::forms::setTabOrder({Text(0), Text(1), Command1(0), Command1(1)});
    vw::forms::enterMovesOn({Text(0), Text(1)});
    Command1.onClick([this](int i) { Command1_Click(i); });
    Text(0)->setFocus();
}

void frmStartup::Command1_Click(int index) {
    if (index == 0) {
        LoginAttempt();
    } else if (index == 1) {
        // Giving up ends the run: no form is left.
        unload();
        EndApplication();
    }
}

// Returns false with the window still open when the query fails, the name is unknown or the
// password is wrong. Past those checks the login goes through, even if a later step fails.
bool frmStartup::LoginAttempt() {
    vw::db::Recordset rs;
    // The typed name is a value of the query, never part of its text.
    if (!step([&] {
            rs = SharedDatabase.openRecordset(QStringLiteral("select * from \"user\" where username = ?"),
                                              {Text(0)->text()});
        }))
        return false;
    if (rs.bof() || rs.eof()) {
        vw::msgBox(QStringLiteral("โปรดตรวจสอบชื่อผู้ใช้"));
        Text(0)->clear();
        Text(1)->clear();
        Text(0)->setFocus();
        return false;
    }
    const QString typed = Text(1)->text();
    QVariant stored;
    // If this read fails, stored stays an invalid QVariant and PasswordMatches decides on that.
    step([&] { stored = rs.value(QStringLiteral("password")); });
    if (!PasswordMatches(typed, stored)) {
        vw::msgBox(QStringLiteral("รหัสผ่านไม่ถูกต้อง"));
        Text(1)->clear();
        Text(1)->setFocus();
        return false;
    }
    // A password still in the old scrambled form is kept as a hash from now on, where the
    // column can hold one.
    if (!IsHashedPassword(stored.toString())) {
        const QString hashed = HashPassword(typed);
        // The rewrite waits until the password has matched, as only then is the typed text known
        // to be right. In a column shorter than the hash the old form stays, since a cut hash
        // could not be matched again.
        if (rs.field(QStringLiteral("password")).size() >= hashed.size()) {
            step([&] {
                rs.edit();
                rs.setValue(QStringLiteral("password"), hashed);
                rs.update();
            });
        }
    }
    step([&] { LoginUserName = rs.value(QStringLiteral("username")).toString(); });
    // A NULL level or one outside 16 bits raises an error before the assignment, so LoginLevel
    // keeps its former value. Rounding comes before the range check: 2.5 gives 2, while 32767.5
    // rounds to 32768 and overflows.
    step([&] {
        const QVariant level = rs.value(QStringLiteral("level"));
        if (vw::isNull(level)) vw::raiseInvalidUseOfNull();
        const double n = vw::roundHalfEven(level.toDouble());
        if (n < -32768 || n > 32767) vw::raiseOverflow();
        LoginLevel = static_cast<qint16>(n);
    });
    rs.close();
    // The intro shows before the login goes, so that the run never stands without a window.
    (new frmIntro)->show();
    unload();
    return true;
}

}  // namespace vw::shell
