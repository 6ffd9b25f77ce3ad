#pragma once

#include "repack_rules.h"

#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/masked_date_box.h"
#include "platform/forms/toolbar.h"
#include "platform/report/crystal_report.h"
#include "sticker_print/print_command.h"
#include "sticker_print/print_panel.h"
#include "sticker_print/renderer.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <memory>

namespace vw::repack {

// The repack screen: records repack batches of table vantrel. Its rules live in
// repack_rules; this class wires the widgets to them.
class frmVantrel : public vw::forms::Form {
    Q_OBJECT
public:
    frmVantrel();  // runs the load

    // The print command (toolbar button 6), on in the edit state. The screen's own command
    // runs unless another is installed here (for tests that watch what it reads).
    using PrintCommand = std::function<void(frmVantrel&)>;
    static PrintCommand& printCommand();

    // What the print command reads: the picked record's id and the entry boxes' texts.
    const RepackSession& rules() const { return session; }
    std::optional<qint64> pickedId() const { return session.pickedId; }
    EntryValues entryValues() const { return session.values; }

    void Form_Load();
    void formActivate() override;  // Form_Activate
    void Toolbar_ButtonClick(int index);
    void DBGrid1_RowPick();
    void DBGrid2_RowPick();
    void DBGrid2_KeyDown(vw::forms::KeyArgs& args);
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
    // Button 6: the installed print command, else the screen's own (RunPrint).
    void PrintStickersHook();
    // The screen's own print command: the batch from the picked record, then the output by
    // print method (the sticker report, or the print panel over the preview).
    vw::sticker_print::PrintCommandResult RunPrint();
    // The entry boxes as the print command compares them with the saved record.
    vw::sticker_print::EntryValues printEntryValues() const;

    // The widget of an entry box by its name ("Text(0)", "Ed(1)", "Combo(9)"); null if none.
    QWidget* entryBox(const QString& name) const;

    RepackSession session;
    vw::db::Recordset rsConstant, rsConstant1, rsEditRpt, rsGapTable;
    int PreviewScale = 80;
    int TwoPerPrint = 0;
    int SheetCount = 0;

    vw::forms::ImageList ImageList1;
    QFrame* ToolbarFrame;
    vw::forms::NumberedToolbar* Toolbar;
    vw::forms::EntryStates states;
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
    // The renderers' state of this screen, the print panel, the preview and the report
    // control of print method 1.
    vw::sticker_print::RendererState printState{vw::sticker_print::Host::Repack};
    vw::sticker_print::PrintPanel* CountPrint;
    QComboBox* Combo1;  // the panel's code list
    vw::forms::PreviewBox* Preview1;
    vw::forms::DataControl* DataPrint;
    QFrame* Status;
    QLabel* Label;
    std::unique_ptr<vw::report::CrystalReport> Rpt;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void refreshList(vw::forms::RowAfterRefresh after);
    void enterBrowse();
    ExpirySettings expirySettings() const;
    bool emptyingOther_ = false;
    bool activatedOnce_ = false;
};

}  // namespace vw::repack
