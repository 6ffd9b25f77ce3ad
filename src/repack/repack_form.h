#pragma once

#include "repack_rules.h"

#include "platform/db/recordset.h"
#include "platform/forms/control_array.h"
#include "platform/forms/data_control.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/masked_date_box.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"
#include "sticker_print/print_panel.h"
#include "sticker_print/renderer.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vw::repack {

// A place in twips within the parent: left, top, width, height.
struct TwipsRect {
    double left, top, width, height;
};

// One control of the entry frame, in the order the frame is built (which is the order the
// focus follows where the tab order does not say, and the order controls lie over each other).
struct EntryItem {
    enum Kind {
        Caption,  // Label1(index) showing caption
        Box,      // Text(index)
        Number,   // Text(index), right aligned
        Date,     // Ed(index)
        Unit,     // Combo(index), the sorted unit list
        Lookup,   // Command1, the button that opens the drug lookup
        Times,    // Label1(index): the bold "X" between the quantity and the count
        Held,     // Text(index): a value the screen holds and never shows
        HeldId,   // Text(index): the record's id, held
    };
    Kind kind;
    int index;
    double left, top, width;
    const char16_t* caption = nullptr;  // Caption
    int maxLength = 0;                  // Box: the longest text typed or put in; 0: any
    int typedLimit = 0;                 // Box: the longest text typed; a text put in from code may be longer
};

// Where the list goes after a command: with its search, or every record again, and which
// row is current.
struct ListAfter {
    bool everyRecord;
    vw::forms::RowAfterRefresh row;
};

// What one repack screen is: its geometry, captions, column lists and tab order, and the
// rules it applies. Both repack screens build the same form from their own tables.
struct RepackFormSetup {
    QString name;     // the form's objectName
    QString caption;  // its title
    double width, height;
    double rowHeight;  // of every box and label
    vw::sticker_print::Host host;

    TwipsRect entryFrame;  // datavantrel
    std::vector<EntryItem> entryItems;
    TwipsRect searchFrame;            // Frame2
    TwipsRect codeSearch, nameSearch;  // sText(2), sText(3) in Frame2
    TwipsRect list;                   // DBGrid1
    std::vector<vw::forms::GridColumn> listColumns;
    double lookupGridWidth;  // DBGrid2 in the lookup panel
    std::vector<vw::forms::GridColumn> lookupColumns;
    // The boxes a drug picked in the lookup grid fills, from its columns.
    std::vector<std::pair<int, QString>> lookupPick;
    // The boxes the typed-code autofill fills.
    std::vector<std::pair<QString DrugFill::*, QString>> autofill;
    QString printBatchTable;  // DataPrint's table at the load; empty: the screen has no DataPrint
    TwipsRect statusLabel;    // Label in Status
    TwipsRect preview;        // Preview1
    QStringList tabOrder;     // the controls by name, in the order Tab and Enter follow
    QStringList enterMovesOn;
    // The record's columns and the boxes that show them, in the order a record is shown.
    std::vector<std::pair<QString, QString>> columnBoxes;

    // The rules.
    ListQuery (*allRecords)();  // the list of every record
    std::function<ListQuery(int index, const QString& typed)> recordSearch;
    std::function<EntryValues(const vw::db::Recordset& rs)> shownValues;  // the record rs stands on
    std::function<std::optional<qint64>(const vw::db::Recordset& rs)> recordIdOf;
    EntryValues (*clearedValues)();
    const NumberBoxes& (*numberBoxes)();
    ExpiryOutcome (*computeExpiry)(int index, const QString& dateText, const QString& daysText,
                                   const ExpirySettings& settings);
    std::function<qint64(const vw::db::Database& db, const EntryValues& values, bool adding,
                         std::optional<qint64> pickedId, const QTime& now)>
        saveRecord;
    void (*deleteRecord)(const vw::db::Database& db, qint64 id);
    // The captions row as labels, boxes and headers; none: the activation changes no caption.
    std::function<std::optional<CaptionPlan>()> captionPlan;

    ListAfter afterSave, afterCancel, afterMissingDrug;
    bool missingCodeLocksEntry = false;  // a save without a drug code also disables the entry frame
    bool asksForMissingDate = false;     // an empty start date asks whether to type one
    bool pickPassesUnusedQuantity = false;  // a drug pick moves on past a quantity box out of use
};

// The columns of a screen as column and box names.
template <class Columns>
std::vector<std::pair<QString, QString>> ColumnBoxesOf(const Columns& columns) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& c : columns) out.emplace_back(QString::fromLatin1(c.column), QString::fromLatin1(c.box));
    return out;
}

// What both repack screens build alike from their setup: the toolbar, the entry frame, the
// list with its two searches, the drug lookup panel, the print road (DataPrint, Status,
// Preview1, the print panel), and the handlers that act the same on both. A screen adds its
// load and its print command.
class RepackForm : public vw::forms::Form {
    Q_OBJECT
public:
    explicit RepackForm(const RepackFormSetup& setup);

    void formActivate() override;  // Form_Activate
    void Toolbar_ButtonClick(int index);
    void DBGrid1_RowPick();
    void DBGrid2_RowPick();
    void Command1_Click();
    void Command2_Click();
    void DBGrid2_KeyDown(vw::forms::KeyArgs& args);
    void sText_Change(int index);
    void Text_Change(int index);
    void Text_GotFocus(int index);
    void Text_LostFocus(int index);
    void Ed_LostFocus(int index);
    // Returns false when the record's drug was missing and the screen went back to browsing.
    bool ShowEntryFields();
    void ClearEntryFields();

    // The widget of an entry box by its name ("Text(0)", "Ed(1)", "Combo(9)"); null if none.
    QWidget* entryBox(const QString& name) const;
    // The entry boxes' texts, by box name.
    EntryValues boxValues() const;
    State state() const { return state_; }
    std::optional<qint64> pickedId() const { return session.pickedId; }

    RepackSession session;
    vw::db::Recordset rsConstant, rsConstant1, rsEditRpt;
    // The renderers' state of this screen.
    vw::sticker_print::RendererState renderer;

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
    vw::forms::DataControl* DataPrint = nullptr;
    QFrame* Status;
    QLabel* Label;
    vw::forms::PreviewBox* Preview1;
    vw::sticker_print::PrintPanel* CountPrint;
    QComboBox* Combo1;  // the panel's code list

protected:
    void resizeEvent(QResizeEvent* e) override;
    // While the lookup panel is open, Tab and Enter go round its own controls.
    bool focusNextPrevChild(bool next) override;

    // Toolbar button 6.
    virtual void printButton() = 0;

    // The load's steps both screens take: the settings, layout codes, units and sheet rows
    // opened; the data controls' sources set; the unit list filled.
    void openLoadRecordsets(vw::db::Recordset& layoutCodes, vw::db::Recordset& units);
    void setDataSources();
    void fillUnitList(vw::db::Recordset& units);

    // Each data control's record source is set here and nowhere else.
    void setListSource();                                 // Data: the list's query
    void refreshList(vw::forms::RowAfterRefresh after);  // the same, read again
    void setLookupSource(const ListQuery& q);              // Data1
    void setPrintBatchSource(const QString& source);       // DataPrint

    void listAfter(const ListAfter& after);
    void enterState(State s);

    const RepackFormSetup& setup_;

private:
    void buildControls();
    void buildEntryItem(const EntryItem& item);
    QWidget* control(const QString& name) const;
    ExpirySettings expirySettings() const;

    State state_ = State::Browse;
    bool emptyingOther_ = false;
    bool activatedOnce_ = false;
};

}  // namespace vw::repack
