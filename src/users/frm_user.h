#pragma once

#include "user_rules.h"

#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vw::users {

// The user form: the users listed by level; adding, changing and deleting them and
// changing passwords within the rights of the logged-in level. The rules are in
// user_rules.h; this wires the controls to them.
class frmUser : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmUser();  // runs the load

    void Form_Load();
    void Form_Activate();
    void formActivate() override { Form_Activate(); }
    void Option1_Click(int index);
    void DBGrid1_RowPick();
    void Combo1_Click();
    void Text_Change(int index);
    void Text_LostFocus(int index);
    void Toolbar_ButtonClick(int index);

    void ShowUser();
    void ClearUserFields();
    bool TestPassword() const;
    bool TestPassword1() const;
    // Writes the boxes through the rules: a new user when adding, else the picked one.
    Outcome StoreUser();

    // The level the filter shows.
    int chosenLevel() const;
    // The row the last pick took, by row id (0: none).
    qint64 pickedId() const { return pickedId_; }

    vw::forms::ImageList ImageList1;
    vw::forms::NumberedToolbar* Toolbar = nullptr;
    QGroupBox* Frame2 = nullptr;
    vw::forms::ControlArray<QRadioButton> Option1{QStringLiteral("Option1")};
    vw::forms::DataControl* Data1 = nullptr;
    vw::forms::DbGrid* DBGrid1 = nullptr;
    vw::forms::ControlArray<QGroupBox> Frame{QStringLiteral("Frame")};
    vw::forms::ControlArray<QFrame> Frame1{QStringLiteral("Frame1")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    QComboBox* Combo1 = nullptr;
    bool AddingNew = false;

private:
    void requery();
    void returnToBrowse();
    void openNewPasswordBoxes();
    void refuse(const Outcome& outcome);
    UserTable table() const { return UserTable(Data1->database()); }

    qint64 pickedId_ = 0;
    QString pickedName_;
};

// Opens the user form, modal over parent.
frmUser* ShowUserForm(QWidget* parent);

}  // namespace vw::users
