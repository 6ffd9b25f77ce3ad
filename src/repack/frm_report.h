#pragma once

#include "repack_report.h"

#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/masked_date_box.h"
#include "platform/forms/toolbar.h"
#include "platform/report/crystal_report.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vw::repack {

// The repack report dialog: a drug-code range, a date range over one of the three dates of
// a batch, and the repack report of the settings run into the report window. Its rules are
// in repack_report.h; this wires the controls to them.
class frmReport : public vw::forms::Dialog {
    Q_OBJECT
public:
    frmReport();  // runs the load

    void Form_Load();
    void Text_GotFocus(int index);
    void Text_Change(int index);
    void DBGrid1_RowPick();
    void Toolbar1_ButtonClick(int index);

    // The boxes as the report takes them.
    RepackReportBoxes boxes() const;
    ReportDateKind dateKind() const;

    int PickTarget = 0;
    vw::db::Recordset rsConstant;

    vw::forms::ImageList ImageList1;
    vw::forms::NumberedToolbar* Toolbar1 = nullptr;
    vw::forms::ControlArray<QFrame> Frame1{QStringLiteral("Frame1")};
    vw::forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    vw::forms::ControlArray<QLineEdit> Text{QStringLiteral("Text")};
    vw::forms::ControlArray<vw::forms::MaskedDateBox> Ed{QStringLiteral("Ed")};
    vw::forms::ControlArray<QFrame> Line1{QStringLiteral("Line1")};
    QGroupBox* Frame2 = nullptr;
    vw::forms::ControlArray<QRadioButton> Option1{QStringLiteral("Option1")};
    vw::forms::DataControl* Data1 = nullptr;
    vw::forms::DbGrid* DBGrid1 = nullptr;
    vw::report::CrystalReport Rpt;

private:
    // Runs the report into its window; false when the dates were refused or the run failed.
    bool runReport();
};

// Opens the repack report dialog, modal over parent.
frmReport* ShowReportForm(QWidget* parent);

}  // namespace vw::repack
