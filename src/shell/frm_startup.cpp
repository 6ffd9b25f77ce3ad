#include "frm_startup.h"

#include "application.h"
#include "frm_intro.h"
#include "login_check.h"
#include "platform/core/message_sink.h"
#include "platform/forms/box_events.h"
#include "platform/forms/scale.h"
#include "text_fit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QWindow>
#include "schema_and_helpers/passwords.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::shell {

using namespace Vantrel_Module;

namespace {

// The caption of a window without a control box. A window manager puts its buttons on any
// title bar it draws, so the form has none from it and draws its own caption, which moves
// the window when dragged.
class CaptionBar : public QLabel {
public:
    CaptionBar(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setObjectName(QStringLiteral("Caption"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::WindowText, p.color(QPalette::Active, QPalette::HighlightedText));
        setPalette(p);
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setIndent(6);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && window()->windowHandle()) window()->windowHandle()->startSystemMove();
    }
};

// The style's own, with "*" as the character a password box shows for each one typed. (A
// style sheet rule for it is lost under the application's own style sheet.)
class StarMask : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

}  // namespace

frmStartup::frmStartup() {
    setObjectName(QStringLiteral("frmStartup"));
    setWindowTitle(QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    setControlBox(false);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    Caption = new CaptionBar(windowTitle(), this);
    const int captionHeight = Caption->fontMetrics().height() + 8;
    // The client area keeps its size in twips below the caption; the controls stand in it.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    vw::forms::resizeTwips(client, 5595, 2145);
    Caption->setGeometry(1, 1, client->width(), captionHeight - 1);
    client->move(1, captionHeight);
    setFixedSize(client->width() + 2, captionHeight + client->height() + 1);

    QLineEdit* name = Text.create(0, client);
    name->setMaxLength(10);
    vw::forms::placeTwips(name, 2430, 240, 1860, 450);
    QLineEdit* password = Text.create(1, client);
    password->setMaxLength(10);
    password->setEchoMode(QLineEdit::Password);
    // The password shows as "*", whatever the style's own mask character.
    auto* mask = new StarMask;
    mask->setParent(password);
    password->setStyle(mask);
    vw::forms::placeTwips(password, 2430, 900, 1860, 420);
    vw::forms::placeTwips(Command1.create(0, client, QStringLiteral("เข้าระบบ")), 1500, 1560, 1140, 420);
    vw::forms::placeTwips(Command1.create(1, client, QStringLiteral("ออก")), 2985, 1560, 1140, 420);
    vw::forms::placeTwips(Frame1.create(2, client), 1140, 135, 1230, 555);
    vw::forms::placeTwips(Label1.create(0, Frame1(2), QStringLiteral("ขื่อผู้ใช้")), 105, 165, 1005, 330);
    vw::forms::placeTwips(Frame1.create(3, client), 1140, 795, 1230, 540);
    vw::forms::placeTwips(Label1.create(2, Frame1(3), QStringLiteral("รหัสผ่าน")), 105, 195, 1005, 300);
    for (int f : {2, 3}) Frame1(f)->setFocusPolicy(Qt::NoFocus);
    for (int l : {0, 2}) fitLabelText(Label1(l));
    for (int b : {0, 1}) fitButtonText(Command1(b));

    vw::forms::setTabOrder({Text(0), Text(1), Command1(0), Command1(1)});
    vw::forms::enterMovesOn({Text(0), Text(1)});
    Command1.onClick([this](int i) { Command1_Click(i); });
    Text(0)->setFocus();
}

void frmStartup::paintEvent(QPaintEvent* e) {
    vw::forms::Dialog::paintEvent(e);
    // A thin frame, where the window manager would have drawn its border.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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
