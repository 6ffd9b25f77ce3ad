#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace vw::shell {

// The start-up form: opens the database and reads the settings row before anything shows,
// then either asks the first-run question itself or hands over to the login or the intro.
class frmCreateShortCut : public vw::forms::Dialog {
    Q_OBJECT
public:
    enum class Road { Failed, Question, Login, Intro };

    frmCreateShortCut();

    // The start-up (the form's load). Returns which way it goes.
    Road Form_Load();
    // Shows what the road leads to; the form itself only when it is the question.
    void Start();
    void CmdOk_Click();
    void CreateDesktopShortcut();

    Road road() const { return road_; }
    bool LoginRequired = false;
    // Where the shortcut goes: the user's desktop.
    QString DesktopFolder;

    QGroupBox* Frame1;
    vw::forms::ControlArray<QRadioButton> OptionCreateShtCt{QStringLiteral("OptionCreateShtCt")};
    QPushButton* CmdOk;

private:
    Road road_ = Road::Failed;
};

}  // namespace vw::shell
