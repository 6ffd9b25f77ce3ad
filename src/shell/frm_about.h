#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vw::shell {

// The support-contact panel.
class frmAbout : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmAbout();
    void Command1_Click();

    // The supplier's two contact lines, as set at installation in contact.txt of the
    // application folder (or of the delivered files).
    static QStringList ContactLines();

    QGroupBox* Frame1;
    QLabel* Label1;
    vw::forms::ControlArray<QLabel> Label2{QStringLiteral("Label2")};
    vw::forms::ControlArray<QLabel> Label3{QStringLiteral("Label3")};
    QPushButton* Command1;
};

void ShowAboutBox(QWidget* parent);

}  // namespace vw::shell
