#include "frm_startup.h"

#include "application.h"
#include "frm_intro.h"
#include "login_check.h"
#include "platform/core/message_sink.h"
#include "platform/forms/box_events.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::shell {

using namespace Vantrel_Module;

frmStartup::frmStartup() {
    setObjectName(QStringLiteral("frmStartup"));
    setWindowTitle(QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    setControlBox(false);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    vw::forms::resizeTwips(this, 5595, 2145);

    QLineEdit* name = Text.create(0, this);
    name->setMaxLength(10);
    vw::forms::placeTwips(name, 2430, 240, 1860, 450);
    QLineEdit* password = Text.create(1, this);
    password->setMaxLength(10);
    password->setEchoMode(QLineEdit::Password);
    vw::forms::placeTwips(password, 2430, 900, 1860, 420);
    vw::forms::placeTwips(Command1.create(0, this, QStringLiteral("เข้าระบบ")), 1500, 1560, 1140, 420);
    vw::forms::placeTwips(Command1.create(1, this, QStringLiteral("ออก")), 2985, 1560, 1140, 420);
    vw::forms::placeTwips(Frame1.create(2, this), 1140, 135, 1230, 555);
    vw::forms::placeTwips(Label1.create(0, Frame1(2), QStringLiteral("ขื่อผู้ใช้")), 105, 165, 1005, 330);
    vw::forms::placeTwips(Frame1.create(3, this), 1140, 795, 1230, 540);
    vw::forms::placeTwips(Label1.create(2, Frame1(3), QStringLiteral("รหัสผ่าน")), 105, 195, 1005, 300);
    for (int f : {2, 3}) Frame1(f)->setFocusPolicy(Qt::NoFocus);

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

bool frmStartup::LoginAttempt() {
    const LoginCheck check = CheckLogin(SharedDatabase, Text(0)->text(), Text(1)->text());
    switch (check.outcome) {
    case LoginOutcome::Failed: return false;
    case LoginOutcome::UnknownName:
        vw::msgBox(check.message);
        Text(0)->clear();
        Text(1)->clear();
        Text(0)->setFocus();
        return false;
    case LoginOutcome::WrongPassword:
        vw::msgBox(check.message);
        Text(1)->clear();
        Text(1)->setFocus();
        return false;
    case LoginOutcome::LoggedIn: break;
    }
    LoginUserName = check.userName;
    if (check.level) LoginLevel = *check.level;
    // The intro shows before the login goes, so that the run never stands without a window.
    (new frmIntro)->show();
    unload();
    return true;
}

}  // namespace vw::shell
