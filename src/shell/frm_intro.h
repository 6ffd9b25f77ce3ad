#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace vw::shell {

// The welcome window whose one timer runs the start-up maintenance and opens the main window.
class frmIntro : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmIntro();

    void Form_Load();
    void Timer1_Timer();

    // "ขอต้อนรับเข้าสู่...Version " and the version, e.g. 2.6.4.
    static QString WelcomeText(int major, int minor, int revision);

    QGroupBox* Frame1;
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    QTimer* Timer1;

private:
    bool running_ = false;
};

}  // namespace vw::shell
