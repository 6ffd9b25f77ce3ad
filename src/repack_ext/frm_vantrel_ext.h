#pragma once

#include "repack_ext_rules.h"

#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/masked_date_box.h"
#include "platform/forms/toolbar.h"
#include "platform/report/crystal_report.h"
#include "sticker_print/renderer.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>
#include <optional>

namespace vw::forms {
class PreviewBox;
}
namespace vw::sticker_print {
class PrintPanel;
}

namespace vw::repack_ext {

// The repack screen of a central dispensing unit: records of vantrelext with eight notes
// named by the pharmacy, stickers printed from printpackext. Its rules live in
// repack_ext_rules; this class wires the widgets to them.
class frmVantrelExt : public vw::forms::Form {
    Q_OBJECT
public:
    frmVantrelExt();  // runs the load
    ~frmVantrelExt() override;

    void Form_Load();
    void formActivate() override;  // Form_Activate
    void Toolbar_ButtonClick(int index);
    void DBGrid1_RowPick();
    void DBGrid2_RowPick();
    void Command1_Click();
    void Command2_Click();
    void sText_Change(int index);
    void Text_Change(int index);
    void Text_GotFocus(int index);
    void Text_LostFocus(int index);
    void Ed_LostFocus(int index);
    // Returns false when the record's drug was missing and the screen went back to browsing.
    bool ShowEntryFields();
    void ClearEntryFields();
    void PrintCommand();  // button 6

    QWidget* entryBox(const QString& name) const;
    EntryValues entryValues() const;
    State state() const { return state_; }
    std::optional<qint64> pickedRowId() const { return pickedRowId_; }
    bool AddingNew = false;

    vw::db::Recordset rsConstant, rsConstant1, rsEditRpt;
    vw::sticker_print::RendererState renderer{vw::sticker_print::Host::RepackExt};
    ListQuery list = RecordList();
    qint16 SheetCount = 0;
    // The report engine of print method 1; the tests look at what it was given.
    vw::report::CrystalReport Rpt;

    vw::forms::ImageList ImageList1;
    QFrame* ToolbarFrame;
    vw::forms::NumberedToolbar* Toolbar;
    QGroupBox* datavantrel;
    vw::forms::ControlArray<QLineEdit> Text;
    vw::forms::ControlArray<QLabel> Label1;
    vw::forms::ControlArray<vw::forms::MaskedDateBox> Ed;
    vw::forms::ControlArray<QComboBox> Combo;
    vw::forms::ControlArray<QLineEdit> sText;
    QToolButton* Command1;
    QFrame* Frame2;
    vw::forms::DataControl* Data;
    vw::forms::DbGrid* DBGrid1;
    QGroupBox* SelData;
    QToolButton* Command2;
    vw::forms::DataControl* Data1;
    vw::forms::DbGrid* DBGrid2;
    QFrame* Status;
    QLabel* StatusLabel;
    vw::forms::PreviewBox* Preview1;
    vw::sticker_print::PrintPanel* CountPrint;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void enterState(State s);
    void refreshList(vw::forms::RowAfterRefresh after);
    void setFullListing(vw::forms::RowAfterRefresh after);
    vw::repack::ExpirySettings expirySettings() const;
    void runOutput(const vw::sticker_print::PrintSettings& settings);

    State state_ = State::Browse;
    std::optional<qint64> pickedRowId_;
    bool emptyingOther_ = false;
    bool activatedOnce_ = false;
};

}  // namespace vw::repack_ext
