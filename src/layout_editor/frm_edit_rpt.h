#pragma once

#include "layout_model.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class QMdiArea;

namespace vw::forms {
class NumberedToolbar;
class PreviewBox;
}  // namespace vw::forms
namespace vw::settings {
class FrmConstant;
}

namespace vw::layout_editor {

// The sticker layout editor: wires its controls to LayoutModel.
class frmEditRpt : public vw::forms::Form {
    Q_OBJECT
public:
    frmEditRpt();  // runs the load

    LayoutModel& model() { return model_; }

    void Form_Load();
    void Toolbar_ButtonClick(int index);
    void Combo_Click(int index);
    void Field_Change(int index);
    void Command1_Click(int index);
    void Command3_Click(int index);
    void Field1_LostFocus(int index);
    void FillItemList();
    void ClearItemEditor();

    // What the item boxes hold; nothing while the item list shows no item.
    std::optional<ItemBoxes> currentBoxes() const;

    vw::forms::NumberedToolbar* Toolbar = nullptr;
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QComboBox> Combo{QStringLiteral("Combo")};
    vw::forms::ControlArray<QLineEdit> Field{QStringLiteral("Field")};
    vw::forms::ControlArray<QLineEdit> Field1{QStringLiteral("Field1")};
    vw::forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
    vw::forms::ControlArray<QPushButton> Command3{QStringLiteral("Command3")};
    vw::forms::ControlArray<QCheckBox> Check1{QStringLiteral("Check1")};
    vw::forms::ControlArray<QRadioButton> RptType{QStringLiteral("RptType")};
    vw::forms::ControlArray<QListWidget> List1{QStringLiteral("List1")};
    vw::forms::ControlArray<vw::forms::PreviewBox> PreviewPicture{QStringLiteral("PreviewPicture")};
    QGroupBox* EditArea = nullptr;
    QGroupBox* EditArea2 = nullptr;
    QGroupBox* EditCustom = nullptr;
    QFrame* Frame2 = nullptr;
    QCheckBox* Custom = nullptr;
    QFrame* GetVantrel = nullptr;
    QLineEdit* GetVantrelCode = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame* DispHelp = nullptr;

private:
    void buildTopBar();
    void buildItemPage();
    void buildSheetPage();
    void buildCustomPage();
    void buildHelp();
    void layOut();
    void fixPagesWidth();
    void fitPreviewToDrawing();
    void showItem(int position);
    void showSheet();  // the options and the custom page from the model
    void refillCodeList();
    void toBrowse(bool editAreaOn);
    void showPage(int page);
    void closeCopyFrame();

    LayoutModel model_;
    QWidget* pages_ = nullptr;  // holds EditArea, EditArea2 and EditCustom
    bool writing_ = false;  // the program writes the sheet boxes
};

// Opens the editor in the settings form's window area, as the settings form's CMD(2) asks.
void ShowLayoutEditor(vw::settings::FrmConstant& owner);
frmEditRpt* ShowLayoutEditor(QMdiArea* area);
// Makes the settings form's CMD(2) open the editor.
void InstallLayoutEditor();

}  // namespace vw::layout_editor
