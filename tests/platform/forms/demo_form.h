#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/masked_date_box.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// A small entry screen built only from the forms layer, the way the screens are: a
// numbered toolbar with its three states, an entry frame with text, date and list boxes
// whose keys and focus behave as the entry screens' do, a search box, a bound list, and a
// sticker preview drawn into the label pool.
class DemoForm : public vw::forms::Form {
public:
    explicit DemoForm(const QString& databasePath);

    void Toolbar_ButtonClick(int index);
    void DBGrid1_RowPick();
    void Text_GotFocus(int index);
    void Text_LostFocus(int index);
    void Ed_LostFocus(int index);
    void sText_Change(int index);
    void DrawPreview();

    vw::forms::ImageList ImageList1;
    vw::forms::NumberedToolbar* Toolbar;
    vw::forms::EntryStates states;
    QGroupBox* datavantrel;
    vw::forms::ControlArray<QLineEdit> Text;
    vw::forms::ControlArray<QLabel> Label1;
    vw::forms::ControlArray<vw::forms::MaskedDateBox> Ed;
    vw::forms::ControlArray<QComboBox> Combo;
    vw::forms::ControlArray<QLineEdit> sText;
    vw::forms::DataControl* Data;
    vw::forms::DbGrid* DBGrid1;
    vw::forms::PreviewBox* Preview1;
    bool AddingNew = false;
    QString ListSql;
};
