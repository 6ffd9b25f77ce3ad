/*
 * Runs the drug form: two search boxes over a read-only list, an entry frame for one drug, and a
 * sticker preview. The constructor builds the controls and the state table, then Form_Load opens
 * the recordsets and fills the list. A picked row or an add, delete, save or cancel click goes to
 * entry_, which does any write and returns an Outcome; apply carries that out on the controls.
 * After loading, the state changes through apply alone. Database reads run in separate steps, so a
 * failed one leaves the rest of the form working.
 */
#include "frm_pharm.h"

#include "drug_captions.h"
#include "drug_report.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/printer_selection.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QMdiArea>
#include <QVBoxLayout>

namespace vw::drug_master {

using namespace vw::forms;
using Vantrel_Module::SharedDatabase;

namespace {

// Where the entry items lie in the entry frame, in twips: label and box of each row.
constexpr double kRowTop[] = {300, 780, 1260, 1740, 2220};
constexpr double kBoxHeight = 390;
constexpr double kLabelWidth = 2700;
constexpr double kBoxLeft = 2900;

// The list columns, bound fields and widths; captions are the design captions until the
// caption row replaces them.
std::vector<GridColumn> listColumns() {
    // The order is tied to the caption slots: ListColumnOfSlot maps slot 11 to column 0 and slot
    // 17 to column 6, so a column moved here would get another column's caption. The first two
    // widths also place the search boxes.
    return {{QStringLiteral("รหัสยาหรือเวชภัณฑ์"), QStringLiteral("dcode"), {}, 2500},
            {QStringLiteral("ชื่อยาหรือเวชภัณฑ์"), QStringLiteral("dname"), {}, 3900},
            {QStringLiteral("จำนวนต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 2400},
            {QStringLiteral("จำนวนแบ่งบรรจุ"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 2100},
            {QStringLiteral("หน่วยนับ"), QStringLiteral("dpack"), {}, 1200},
            {QStringLiteral("คำอธิบาย"), QStringLiteral("ddesc"), {}, 2800},
            {QStringLiteral("คำแนะนำ"), QStringLiteral("dsuggest"), {}, 2800}};
}

// Null gives empty text here, not the single blank that NullToBlank gives.
QString textOf(const QVariant& v) { return isNull(v) ? QString() : v.toString(); }

}  // namespace

frmPharm::frmPharm() : Rpt(this) {
    setObjectName(QStringLiteral("frmPharm"));
    setWindowTitle(QStringLiteral("ลงข้อมูลรายการยา"));
    resizeTwips(this, 15000, 9600);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The pictures run parallel to buttons 1 to 6 below. The same numbers are used in the state
    // table and in Toolbar_ButtonClick, so a new button has to be added in all of these places.
    for (Picture p : {Picture::Add, Picture::Delete, Picture::Save, Picture::Cancel, Picture::Exit, Picture::Report})
        ImageList1.add(p);
    Toolbar = new NumberedToolbar(this);
    Toolbar->setImageList(&ImageList1);
    Toolbar->addButton(1, QStringLiteral("เพิ่มข้อมูลยาใหม่"));
    Toolbar->addButton(2, QStringLiteral("ลบข้อมูลยา"));
    Toolbar->addButton(3, QStringLiteral("บันทึกข้อมูลยา"));
    Toolbar->addButton(4, QStringLiteral("ยกเลิกการบันทึกข้อมูลยา"));
    Toolbar->addButton(5, QStringLiteral("ออก"));
    Toolbar->addButton(6, QStringLiteral("พิมพ์รายงานยา"));
    connect(Toolbar, &NumberedToolbar::buttonClick, this, [this](int i) { Toolbar_ButtonClick(i); });
    outer->addWidget(Toolbar);

    FrameData = named(new QWidget(this), QStringLiteral("FrameData"));
    outer->addWidget(FrameData, 1);
    auto* frame = new QVBoxLayout(FrameData);
    frame->setContentsMargins(twipsToPixelsX(120, this), twipsToPixelsY(60, this), twipsToPixelsX(120, this),
                              twipsToPixelsY(120, this));

    // The searches stand above the columns they search.
    auto* searches = new QWidget(FrameData);
    searches->setFixedHeight(twipsToPixelsY(480, this));
    const auto columns = listColumns();
    // Room for the grid's record selectors. The code search starts at 300 twips and the name
    // search at 300 + 2500 = 2800, each as wide as its column.
    const double selectorWidth = 300;
    placeTwips(sText.create(0, searches), selectorWidth, 45, columns[0].widthTwips, kBoxHeight);
    placeTwips(sText.create(1, searches), selectorWidth + columns[0].widthTwips, 45, columns[1].widthTwips, kBoxHeight);
    sText(0)->setPlaceholderText(QStringLiteral("ค้นหารหัส"));
    sText(1)->setPlaceholderText(QStringLiteral("ค้นหาชื่อ"));
    for (int i : {0, 1}) sText(i)->setMaxLength(20);
    sText.onChange([this](int i) { sText_Change(i); });
    frame->addWidget(searches);

    Data1 = named(new DataControl(FrameData), QStringLiteral("Data1"));
    DBGrid = named(new DbGrid(FrameData), QStringLiteral("DBGrid"));
    DBGrid->setColumns(columns);
    DBGrid->setRecordSelectors(true);
    // The grid only shows rows. Changes go through the entry frame, so the checks for an empty or
    // duplicate code apply to each of them.
    DBGrid->setAllowAddNew(false);
    DBGrid->setAllowDelete(false);
    DBGrid->setAllowUpdate(false);
    DBGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Bound before Form_Load, whose refresh then fills the grid.
    DBGrid->setDataSource(Data1);
    connect(DBGrid, &DbGrid::rowPick, this, [this] { DBGrid_RowPick(); });
    frame->addWidget(DBGrid, 1);

    // The entry frame.
    data = named(new QGroupBox(FrameData), QStringLiteral("data"));
    data->setFixedSize(twipsToPixelsX(12200, this), twipsToPixelsY(2760, this));
    frame->addWidget(data, 0, Qt::AlignLeft);
    // Labels 11 to 18 carry their caption slot as index, which is how Form_Activate finds them.
    // Labels 0 and 1 lie outside that range and keep the text given here.
    const auto label = [&](int index, const char* caption, double left, double top, double width) {
        placeTwips(Label1.create(index, data, QString::fromUtf8(caption)), left, top, width, kBoxHeight);
    };
    const auto box = [&](int index, double left, double top, double width, int maxLength) {
        QLineEdit* t = Text.create(index, data);
        // A length of 0 sets no limit. It is used for the number boxes 2, 3 and 4, whose values
        // are checked against their columns instead.
        if (maxLength > 0) t->setMaxLength(maxLength);
        placeTwips(t, left, top, width, kBoxHeight);
        return t;
    };
    label(11, "รหัส", 120, kRowTop[0], kLabelWidth);
    box(0, kBoxLeft, kRowTop[0], 2200, 20);
    label(12, "ชื่อยา/เวชภัณฑ์", 5300, kRowTop[0], 2000);
    box(1, 7350, kRowTop[0], 4600, 40);
    label(13, "จำนวนต่อหน่วยใหญ่", 120, kRowTop[1], kLabelWidth);
    box(2, kBoxLeft, kRowTop[1], 1500, 0);
    label(14, "จำนวนแบ่งบรรจุ", 5300, kRowTop[1], 2000);
    box(3, 7350, kRowTop[1], 1500, 0);
    label(15, "หน่วยนับ", 9050, kRowTop[1], 1100);
    QComboBox* unit = Combo.create(4, data);
    setupComboBox(unit, true);
    placeTwips(unit, 10200, kRowTop[1], 1750, kBoxHeight);
    label(16, "คำอธิบาย", 120, kRowTop[2], kLabelWidth);
    box(5, kBoxLeft, kRowTop[2], 9050, 50);
    label(17, "คำแนะนำ", 120, kRowTop[3], kLabelWidth);
    box(6, kBoxLeft, kRowTop[3], 9050, 50);
    label(18, "รหัสสติกเกอร์วานเทรล", 120, kRowTop[4], kLabelWidth);
    Combo1 = named(new QComboBox(data), QStringLiteral("Combo1"));
    setupComboBox(Combo1, true);
    placeTwips(Combo1, kBoxLeft, kRowTop[4], 2200, kBoxHeight);
    Check1 = named(new QCheckBox(QStringLiteral("Preview"), data), QStringLiteral("Check1"));
    QFont bold = Check1->font();
    bold.setBold(true);
    Check1->setFont(bold);
    placeTwips(Check1, 5300, kRowTop[4], 1300, kBoxHeight);
    // The toggled signal also fires when code changes the box, and Check1_Click relies on that
    // when it unticks the box itself.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    // The activated signal comes from a choice by the user, not from text set by code, so showing
    // or clearing a drug does not redraw the preview.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    label(0, "หมดอายุ", 7350, kRowTop[4], 1000);
    box(4, 8400, kRowTop[4], 1000, 0);
    label(1, "วัน", 9500, kRowTop[4], 600);
    for (int i : {2, 3, 4}) Text(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A child of the form outside its layout, so it lies over the list at a fixed place and takes
    // no room while hidden.
    Preview1 = named(new PreviewBox(this), QStringLiteral("Preview1"));
    Preview1->setAutoFillBackground(true);
    {
        QPalette white = Preview1->palette();
        white.setColor(QPalette::Window, Qt::white);
        Preview1->setPalette(white);
    }
    placeTwips(Preview1, 1440, 2040, 7890, 3915);
    Preview1->setVisible(false);
    previewState.preview = Preview1;

    vw::forms::setTabOrder({Text(0), Text(1), Text(2), Text(3), Combo(4), Text(5), Text(6), Combo1, Check1, sText(1),
                            sText(0), DBGrid, Text(4)});
    enterMovesOn({Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6)});
    selectAllOnFocus({Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6)});
    Text.onLostFocus([this](int i) { Text_LostFocus(i); });

    states = EntryStates(Toolbar);
    // Each state names the toolbar buttons it offers and whether the entry frame and the grid are
    // usable. Frame and grid are opposites, so no other row can be picked while a drug is being
    // entered.
    states.define(EntryState::Browse, {1, 5, 6}, {{data, false}, {DBGrid, true}});
    states.define(EntryState::Add, {3, 4}, {{data, true}, {DBGrid, false}});
    // The one state that offers delete, button 2, because a delete needs a picked drug.
    states.define(EntryState::Edit, {2, 3, 4}, {{data, true}, {DBGrid, false}});

    // Must stay last: it uses the controls, the state table and the preview state set up above.
    Form_Load();
}

void frmPharm::Form_Load() {
    // One step for each recordset, so that a table that cannot be opened does not keep the others
    // from opening.
    runSteps({[&] { rsUnits = OpenUnitRows(SharedDatabase); },
              [&] { rsConstant = SharedDatabase.openRecordset(QStringLiteral("select * from constant")); },
              [&] { rsConstant1 = SharedDatabase.openRecordset(QStringLiteral("select * from constant1")); },
              [&] { rsLayoutCodes = SharedDatabase.openRecordset(QStringLiteral("select * from rpttable")); },
              [&] { rsGapTable = SharedDatabase.openRecordset(QStringLiteral("select * from rptgabtable")); }});
    // A recordset that did not open was reported already: its readers below pass over it.
    const auto open = [](const db::Recordset& rs) { return rs.isSet() && rs.isOpen(); };
    if (open(rsConstant1))
        step([&] {
            // Null or text that is no number becomes 0 here and so falls back to 80: a stored 75
            // gives 75, while Null, 0 and -5 all give 80.
            const double scale =
                Vantrel_Module::FormatNumberText(rsConstant1.value(QStringLiteral("expnum3")), 0, 0).toDouble();
            PreviewScale = scale > 0 ? static_cast<int>(scale) : 80;
        });
    previewState.PreviewScale = PreviewScale;
    previewState.rsConstant1 = rsConstant1;
    // Entered before the list is read, so the entry frame is already locked if that read fails.
    step([&] { states.enter(EntryState::Browse); });
    step([&] {
        Data1->setDatabaseName(vw::mainDatabasePath());
        const ListSource all = AllDrugs();
        // The record source stays set in the data control, and later refreshes read the list by it
        // until a search replaces it.
        Data1->setRecordSource(all.sql, all.params);
        Data1->refresh();
    });
    if (open(rsLayoutCodes))
        step([&] {
            for (; !rsLayoutCodes.eof(); rsLayoutCodes.moveNext())
                addItemSorted(Combo1, textOf(rsLayoutCodes.value(QStringLiteral("rptcode"))));
        });
}

// The captions are read at each activation, so a change made in another window shows when the user
// comes back. When the read fails or there is no caption row, the labels and column heads keep the
// text they have.
void frmPharm::Form_Activate() {
    std::optional<std::vector<QString>> captions;
    step([&] { captions = ReadDrugCaptions(SharedDatabase); });
    if (captions)
        for (int slot = kFirstDrugSlot; slot <= kLastDrugSlot; ++slot) {
            const QString& caption = (*captions)[slot - kFirstDrugSlot];
            step([&] { Label1(slot)->setText(caption); });
            // Slot 18 gives -1, since the sticker code has a box but no list column.
            if (const int column = ListColumnOfSlot(slot); column >= 0)
                step([&] { DBGrid->setColumnCaption(column, caption); });
        }
    // The units are filled once a load, at the first activation.
    if (!unitsFilled_ && rsUnits.isSet() && rsUnits.isOpen()) {
        // UnitEntries runs the recordset to its end, which is why it is closed straight
        // afterwards.
        step([&] {
            for (const QString& u : UnitEntries(rsUnits)) addItemSorted(Combo(4), u);
        });
        step([&] { rsUnits.close(); });
        // Set even if a step above failed, so a later activation neither reads the closed
        // recordset nor adds the units twice.
        unitsFilled_ = true;
    }
}

void frmPharm::DBGrid_RowPick() {
    // A pick with no open list or no current row is ignored.
    if (!Data1->isOpen() || Data1->currentRow() < 0) return;
    const db::Recordset row = Data1->recordset();
    ShowDrugFields(row);
    qint64 id = -1;
    // The bookmark is the row id that entry_ keeps for a later save or delete, so that a search in
    // between cannot change which drug is meant. Without an id the state stays as it was, although
    // the boxes already show the row.
    if (!step([&] { id = row.bookmark().toLongLong(); })) return;
    apply(entry_.pick(id));
}

// Runs at each change of a search box and replaces the whole record source, so the two searches do
// not combine. After A1 in the code box, typing B in the name box lists the names that begin with
// B, whatever their code.
void frmPharm::sText_Change(int index) {
    const ListSource s = DrugsByPrefix(index == 0 ? SearchBy::Code : SearchBy::Name, sText(index)->text());
    runSteps({[&] { Data1->setRecordSource(s.sql, s.params); }, [&] { Data1->refresh(); }});
}

void frmPharm::Text_LostFocus(int index) {
    // Just the two count boxes are checked on leaving. The shelf life in Text(4) is checked at
    // save.
    if (index != 2 && index != 3) return;
    CountLeft left;
    if (!step([&] { left = LeaveCountBox(SharedDatabase, index, Text(index)->text()); })) return;
    // Either a text or a message comes back, not both: 1234.5 is replaced by 1,234.50, while a
    // refused value stays as typed and its message follows.
    if (left.text) step([&] { setBoxText(Text(index), *left.text); });
    if (!left.message.isEmpty()) msgBox(left.message);
}

void frmPharm::Toolbar_ButtonClick(int index) {
    const auto listDb = [this] { return Data1->database(); };
    switch (index) {
    case 1:
        apply(entry_.add());
        // A new drug starts with the sticker code from the settings. This comes after the add
        // outcome has been applied, and that outcome leaves the boxes alone.
        step([&] { setBoxText(Combo1, textOf(rsConstant1.value(QStringLiteral("exptext2")))); });
        break;
    case 2: {
        // The answer No goes to entry_ too, because its outcome makes the grid usable again while
        // the drug stays in the boxes.
        const bool yes = msgBox(kDeleteQuestion, MsgButtons::YesNo) == MsgAnswer::Yes;
        apply(entry_.remove(yes, listDb()));
        break;
    }
    case 3: {
        db::Recordset list;
        // Needed when a drug is added, as the new row goes in through the list's own recordset.
        // Saving a picked drug works by row id and does not use it.
        if (Data1->isOpen()) list = Data1->recordset();
        apply(entry_.save(listDb(), list, typedBoxes()));
        break;
    }
    case 4: apply(entry_.cancel()); break;
    case 5: unload(); break;
    case 6: {
        // A setting that cannot be read stays an empty value here, and the report set-up turns
        // that into empty text.
        QVariant file, hospital;
        runSteps({[&] { file = rsConstant.value(QStringLiteral("pharmrpt")); },
                  [&] { hospital = rsConstant.value(QStringLiteral("hospitalname")); }});
        // An A4 list: the print dialog starts on the ordinary printer, not the sticker printer.
        runSteps({[&] { SetUpDrugListReport(Rpt, appFolder(), file, hospital); },
                  [&] { Rpt.PrinterName = Vantrel_Module::OrdinaryPrinterName(); }, [&] { Rpt.Action = 1; }});
        break;
    }
    default: break;
    }
}

// Carries out an outcome in a fixed order: state, message, list, boxes, grid, focus. The state
// precedes the focus because it enables the entry frame, and Qt gives no focus to a box in a
// disabled frame.
void frmPharm::apply(const Outcome& o) {
    if (o.next) step([&] { states.enter(*o.next); });
    if (!o.message.isEmpty()) msgBox(o.message);
    switch (o.list) {
    case ListAfter::Unchanged: break;
    // The recordset already holds the new row at its end. A refresh would sort it in, or drop it
    // when the current search does not match it.
    case ListAfter::ShowAdded: step([&] { Data1->sync(); }); break;
    // Reads again by the current record source, so a search typed earlier still applies.
    case ListAfter::Requery: step([&] { Data1->refresh(); }); break;
    }
    if (o.clearBoxes) ClearDrugFields();
    // Overrides the grid lock of the edit state; the next state entered sets the grid anew.
    if (o.gridOn) DBGrid->setEnabled(true);
    switch (o.focus) {
    case FocusTo::Stay: break;
    case FocusTo::Code: step([&] { setFocusTo(Text(0)); }); break;
    case FocusTo::Name: step([&] { setFocusTo(Text(1)); }); break;
    }
}

void frmPharm::ClearDrugFields() {
    // Text(4) is left out, so the shelf life keeps its value and a drug added next starts with it
    // until it is typed over.
    for (int i : {0, 1, 2, 3, 5, 6}) step([&] { setBoxText(Text(i), QString()); });
    step([&] { setBoxText(Combo(4), QString()); });
    step([&] { setBoxText(Combo1, QString()); });
}

void frmPharm::ShowDrugFields(const db::Recordset& row) {
    const DrugBoxes b = ShownBoxes(row);
    // Holds pointers into b, which must therefore live until the loop below ends. The pairs must
    // agree with typedBoxes, or a save would write a text into the wrong column.
    const std::pair<QWidget*, const QString*> boxes[] = {
        {Text(0), &b.code},        {Text(1), &b.name},   {Text(2), &b.count},   {Text(3), &b.split},
        {Combo(4), &b.unit},       {Text(5), &b.description}, {Text(6), &b.advice}, {Combo1, &b.stickerCode},
        {Text(4), &b.shelfLife},
    };
    // One step for each box, so a box that cannot be set does not keep the others from showing the
    // new drug.
    for (const auto& [w, text] : boxes) step([&] { setBoxText(w, *text); });
}

// Takes the texts as they stand, grouping such as 1,234.50 included; StoredValues brings them into
// the form the columns take.
DrugBoxes frmPharm::typedBoxes() const {
    DrugBoxes b;
    b.code = Text(0)->text();
    b.name = Text(1)->text();
    b.count = Text(2)->text();
    b.split = Text(3)->text();
    b.unit = Combo(4)->currentText();
    b.description = Text(5)->text();
    b.advice = Text(6)->text();
    b.stickerCode = Combo1->currentText();
    b.shelfLife = Text(4)->text();
    return b;
}

frmPharm* ShowDrugForm(QMdiArea* area) { return showMdiChild<frmPharm>(area, QStringLiteral("frmPharm")); }


void frmPharm::Check1_Click() {
    if (!Check1->isChecked()) {
        step([&] { Preview1->hide(); });  // the labels keep what they showed
        return;
    }
    // Trimmed, because a drug without a sticker code shows a single blank in this box rather than
    // an empty text.
    if (Combo1->currentText().trimmed().isEmpty()) {
        msgBox(QStringLiteral("กรุณาเลือกรหัสสติกเกอร์วานเทรลก่อนคลิ้ก Preview"));
        Check1->setChecked(false);  // runs this again, which hides the picture
        return;
    }
    drawPreview();
}

// A new choice redraws the preview while it is switched on. A blank choice leaves the last picture
// standing, without the message Check1_Click gives.
void frmPharm::Combo1_Click() {
    if (Check1->isChecked() && !Combo1->currentText().trimmed().isEmpty()) drawPreview();
}

void frmPharm::drawPreview() {
    namespace sp = vw::sticker_print;
    // Raised as well as shown, because the box overlaps the list and would otherwise depend on the
    // stacking order of the form's children.
    step([&] {
        Preview1->show();
        Preview1->raise();
    });
    // The preview state outlives each drawing, so the code and scale are set again before it is
    // used.
    previewState.stickerCode = Combo1->currentText();
    previewState.PreviewScale = PreviewScale;
    // The batch table follows the data kind as it is now.
    step([&] { previewState.rsConstant1 = SharedDatabase.openRecordset(QStringLiteral("select * from constant1")); });
    // Drawing depends on the chosen code having been loaded; when that fails, DrawPreview is not
    // called.
    if (sp::LoadChosenCode(previewState)) sp::DrawPreview(previewState);
    // The form's gap table follows the one the preview state now holds, replacing the recordset
    // opened at load.
    rsGapTable = previewState.rsGapTable;
}

}  // namespace vw::drug_master
