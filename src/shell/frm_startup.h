#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vw::shell {

// The login: a user name and password checked against the user table.
class frmStartup : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmStartup();

    void Command1_Click(int index);
    // One login attempt; true when the user got in.
    bool LoginAttempt();

    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
    vw::forms::ControlArray<QGroupBox> Frame1{QStringLiteral("Frame1")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    // The form's own caption bar (the window has no title bar from the window manager).
    QLabel* Caption;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace vw::shell
