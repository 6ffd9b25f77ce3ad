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
    // application folder (or of the delivered files). Control characters become blanks,
    // each line is cut at kContactLineLength characters, and a file that is not UTF-8 text
    // gives two empty lines.
    static QStringList ContactLines();
    static constexpr int kContactBytes = 4096;
    static constexpr int kContactLineLength = 120;

    QGroupBox* Frame1;
    QLabel* Label1;
    vw::forms::ControlArray<QLabel> Label2{QStringLiteral("Label2")};
    vw::forms::ControlArray<QLabel> Label3{QStringLiteral("Label3")};
    QPushButton* Command1;
};

void ShowAboutBox(QWidget* parent);

}  // namespace vw::shell
