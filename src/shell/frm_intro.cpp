#include "frm_intro.h"

#include "application.h"
#include "main_window.h"
#include "maintenance.h"
#include "platform/core/app_folder.h"
#include "platform/forms/conventions.h"
#include "platform/forms/scale.h"
#include "text_fit.h"

namespace vw::shell {

frmIntro::frmIntro() {
    setUp({.name = QStringLiteral("frmIntro"), .widthTwips = 7170, .heightTwips = 2085});
    Frame1 = vw::forms::named(new QGroupBox(this), QStringLiteral("Frame1"));
    vw::forms::placeTwips(Frame1, 75, 150, 7035, 1740);
    QLabel* welcome = Label1.create(0, Frame1);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setWordWrap(true);
    welcome->setFont(vw::forms::formFont(14.25));
    vw::forms::placeTwips(welcome, 60, 360, 6915, 615);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

QString frmIntro::WelcomeText(int major, int minor, int revision) {
    return QStringLiteral("ขอต้อนรับเข้าสู่rerudidovururiสำหรับวินโดวส์ Version ") +
           QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmIntro::Form_Load() {
    Timer1->setInterval(2000);
    Label1(0)->setText(WelcomeText(kVersionMajor, kVersionMinor, kVersionRevision));
    // The substitute font is wider than the original: the text takes two lines where the
    // frame has room, and never loses its marks above and below.
    fitLabelText(Label1(0), Frame1->height() - vw::forms::twipsToPixelsY(240, Frame1));
    Timer1->start();
}

void frmIntro::Timer1_Timer() {
    if (running_) return;  // a tick while a message of the maintenance is open
    running_ = true;
    Timer1->stop();
    RunStartupMaintenance(
        vw::appPath(QStringLiteral("data.mdb")), [this] { hide(); }, [] { ShowMainWindow(); });
    unload();
}

}  // namespace vw::shell
