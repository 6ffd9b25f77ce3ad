#pragma once

#include "conversion.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace vw::migration {

// The conversion of an earlier database to the version 2.1 table set.
class frmTran : public vw::forms::Dialog {
    Q_OBJECT
public:
    // otherScreensOpen tells whether another screen of the main window is open;
    // afterConversion runs once the new database is in place and shared again.
    explicit frmTran(std::function<bool()> otherScreensOpen = {}, std::function<void()> afterConversion = {});

    void Command_Click(int index);
    void Convert();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    vw::forms::ControlArray<QPushButton> Command{QStringLiteral("Command")};

    ConversionOptions options;  // tests set the probe

private:
    std::function<bool()> otherScreensOpen_;
    std::function<void()> afterConversion_;
};

void ShowConversion(QWidget* parent, std::function<bool()> otherScreensOpen, std::function<void()> afterConversion);

}  // namespace vw::migration
