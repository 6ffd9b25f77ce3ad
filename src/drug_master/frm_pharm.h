#pragma once

#include "drug_entry.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"
#include "platform/report/crystal_report.h"
#include "sticker_print/renderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

class QMdiArea;

namespace vw::drug_master {

// The drug form: the drug list with its code and name searches, the entry frame, and the
// drug-list report. Its rules are DrugEntry's and the drug list's; it only wires widgets.
class frmPharm : public vw::forms::Form {
    Q_OBJECT
public:
    frmPharm();  // runs Form_Load

    void Form_Load();
    void formActivate() override { Form_Activate(); }
    void Form_Activate();
    void DBGrid_RowPick();
    void sText_Change(int index);
    void Text_LostFocus(int index);
    void Toolbar_ButtonClick(int index);
    // The "Preview" box and the sticker-code list: the chosen code's sticker drawn from the
    // print batch.
    void Check1_Click();
    void Combo1_Click();

    void ClearDrugFields();
    void ShowDrugFields(const vw::db::Recordset& row);
    DrugBoxes typedBoxes() const;

    const DrugEntry& entry() const { return entry_; }

    vw::forms::ImageList ImageList1;
    vw::forms::NumberedToolbar* Toolbar;
    vw::forms::EntryStates states{nullptr};
    QWidget* FrameData;
    vw::forms::ControlArray<QLineEdit> sText{QStringLiteral("sText")};
    vw::forms::DataControl* Data1;
    vw::forms::DbGrid* DBGrid;
    QGroupBox* data;
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QComboBox> Combo{QStringLiteral("Combo")};
    QComboBox* Combo1;
    QCheckBox* Check1;
    vw::forms::PreviewBox* Preview1;
    vw::report::CrystalReport Rpt;

    vw::db::Recordset rsUnits;
    vw::db::Recordset rsConstant;
    vw::db::Recordset rsConstant1;
    vw::db::Recordset rsLayoutCodes;
    vw::db::Recordset rsGapTable;
    int PreviewScale = 80;
    // The renderers' state of this form: its own item arrays, sheet row and preview.
    vw::sticker_print::RendererState previewState{vw::sticker_print::Host::DrugForm};

private:
    void apply(const Outcome& o);
    void drawPreview();
    DrugEntry entry_;
    bool unitsFilled_ = false;
};

// Opens the drug form in the main window's area, or brings the open one forward.
frmPharm* ShowDrugForm(QMdiArea* area);

}  // namespace vw::drug_master
