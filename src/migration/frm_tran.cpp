/*
 * Asks for and runs the conversion of the database in the application folder, showing its progress
 * in a dialog. Convert goes through its conditions in order, from login level and open screens to
 * a refusal of the source and the user's consent, and leaves at the first that fails. The
 * conversion itself runs inside the button click and reports back through two callbacks that
 * update the label and the bar. Its result decides whether the caller's follow-up runs, and its
 * message is shown either way.
 */
#include "frm_tran.h"

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "schema_and_helpers/vantrel_module.h"

namespace vw::migration {

frmTran::frmTran(std::function<bool()> otherScreensOpen, std::function<void()> afterConversion)
    : otherScreensOpen_(std::move(otherScreensOpen)), afterConversion_(std::move(afterConversion)) {
    setObjectName(QStringLiteral("frmTran"));
    setWindowTitle(QStringLiteral("แปลงข้อมูลจากเวอร์ชั่นก่อนเป็นเวอร์ 2.1"));
    setWindowModality(Qt::ApplicationModal);
    vw::forms::resizeTwips(this, 5490, 2025);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    setFont(font);

    Label1 = vw::forms::named(new QLabel(this), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    vw::forms::placeTwips(Label1, 885, 195, 3630, 405);
    ProgressBar1 = vw::forms::named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Keeps the idle bar still, as a range of 0 to 0 would animate it.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    vw::forms::placeTwips(ProgressBar1, 255, 750, 4935, 375);
    QPushButton* start = Command.create(0, this, QStringLiteral("เริ่ม"));
    start->setToolTip(QStringLiteral("เริ่มการแปลงข้อมูล"));
    vw::forms::placeTwips(start, 1710, 1350, 900, 390);
    QPushButton* close = Command.create(1, this, QStringLiteral("ปิด"));
    close->setToolTip(QStringLiteral("ออก"));
    vw::forms::placeTwips(close, 2835, 1350, 900, 390);
    Command.onClick([this](int i) { Command_Click(i); });
}

void frmTran::Command_Click(int index) {
    if (index == 0) Convert();
    else if (index == 1) unload();
}

void frmTran::Convert() {
    // Replacing the whole database is an administrator's decision, taken with nothing else open.
    if (Vantrel_Module::LoginLevel != 2) {
        vw::msgBox(QStringLiteral("การแปลงฐานข้อมูลทำได้เฉพาะผู้ดูแลระบบ"));
        return;
    }
    // Without a function to ask, no other screen is taken to be open.
    if (otherScreensOpen_ && otherScreensOpen_()) {
        vw::msgBox(QStringLiteral("กรุณาปิดหน้าจออื่นทั้งหมดก่อนแปลงฐานข้อมูล"));
        return;
    }
    const QString folder = vw::appFolder();
    // A source that cannot be converted is said before the question whether to convert it.
    if (auto refusal = SourceRefusal(folder)) {
        vw::msgBox(*refusal);
        return;
    }
    // Any answer other than Yes leaves the database untouched.
    if (vw::msgBox(ConfirmationText(folder), vw::MsgButtons::YesNo, vw::MsgIcon::Question) != vw::MsgAnswer::Yes)
        return;
    // Both buttons are off while the conversion runs, so it can be neither started again nor
    // closed from them.
    Command(0)->setEnabled(false);
    Command(1)->setEnabled(false);
    ConversionProgress progress;
    progress.tableStarted = [this](const QString& label, qint64 rows) {
        Label1->setText(label);
        Label1->repaint();
        // An empty table gets the range 0 to 1 and is then set to 1, so it shows as finished
        // although no row will be reported for it.
        ProgressBar1->setRange(0, static_cast<int>(std::max<qint64>(rows, 1)));
        ProgressBar1->setValue(0);
        if (rows == 0) ProgressBar1->setValue(1);
    };
    progress.rowsCopied = [this](qint64 done) {
        // QProgressBar ignores a value above its maximum, so a count beyond the announced rows is
        // capped: 1050 of 1000 shows a full bar.
        ProgressBar1->setValue(static_cast<int>(std::min<qint64>(done, ProgressBar1->maximum())));
        ProgressBar1->repaint();
    };
    const ConversionResult r = ConvertToVersion21(folder, progress, options);
    Command(0)->setEnabled(true);
    Command(1)->setEnabled(true);
    // Called before the message box, so the follow-up is done by the time the user reads the
    // result.
    if (r.ok && afterConversion_) afterConversion_();
    vw::msgBox(r.message);
}

void ShowConversion(QWidget* parent, std::function<bool()> otherScreensOpen, std::function<void()> afterConversion) {
    auto* f = new frmTran(std::move(otherScreensOpen), std::move(afterConversion));
    // Keeping the window flags lets the form remain a window of its own once it has a parent.
    if (parent) f->setParent(parent, f->windowFlags());
    f->show();
}

}  // namespace vw::migration
