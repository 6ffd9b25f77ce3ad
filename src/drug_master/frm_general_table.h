#pragma once

#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"

#include <QToolButton>

class QMdiArea;

namespace vw::drug_master {

// The unit list: table GeneralTable edited whole in its grid. Column ExpText0 holds the
// counting units the drug form and the repack screens offer; the grid writes every change
// itself and reports what the database refuses.
class frmGeneralTable : public vw::forms::Form {
    Q_OBJECT
public:
    frmGeneralTable();  // runs Form_Load

    void Form_Load();
    void Command1_Click();

    vw::forms::DataControl* Data1;
    vw::forms::DbGrid* DBGrid1;
    QToolButton* Command1;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The grid's columns: ExpText0 to ExpText9, then ExpNum0 to ExpNum9, each captioned by its name.
std::vector<vw::forms::GridColumn> UnitListColumns();

frmGeneralTable* ShowUnitList(QMdiArea* area);

}  // namespace vw::drug_master
