/*
 * Builds the repack entry screen by handing one static setup to the shared form, and adds the load
 * and the print command. The setup holds the layout, captions and column tables, and also the
 * functions that list, save, delete, clear and compute, which the form calls back. The load opens
 * its recordsets before anything uses them and reads the record list last. Printing works on the
 * record held in session.pickedId and on the texts now in the boxes, so it needs the edit state. A
 * hook lets the print command take the screen back to browsing.
 */
#include "frm_vantrel.h"

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "schema_and_helpers/ini_file.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <map>

namespace vw::repack {

using namespace vw::forms;
using namespace Vantrel_Module;

namespace {

// The captions row '02' as this screen reads it; none without the row.
std::optional<CaptionPlan> ReadCaptionPlan() {
    vw::db::Recordset rsCaptions;
    // When the query fails, opened stays false and no plan is returned; the form then keeps the
    // captions it was built with.
    const bool opened = step([&] {
        rsCaptions = SharedDatabase.openRecordset(QStringLiteral("select * from textdescription where code='02'"));
    });
    std::optional<CaptionPlan> plan;
    if (opened && !rsCaptions.eof()) {
        std::map<int, QVariant> captions;
        // The slot number is padded to two digits: slot 3 reads ExpText03 and slot 24 reads
        // ExpText24. Each column is read in its own step, so one that cannot be read is merely
        // absent from the map.
        for (int slot = 0; slot <= 24; ++slot)
            step([&] { captions[slot] = rsCaptions.value(QStringLiteral("ExpText%1").arg(slot, 2, 10, QChar(u'0'))); });
        // A slot absent from the map reaches PlanCaptions as an invalid QVariant, so one
        // unreadable column does not cost the whole plan.
        plan = PlanCaptions([&](int slot) {
            auto it = captions.find(slot);
            return it == captions.end() ? QVariant() : it->second;
        });
    }
    // The open may have failed and left nothing to close, hence both tests.
    if (rsCaptions.isSet() && rsCaptions.isOpen()) rsCaptions.close();
    return plan;
}

// The setup is made on the first call and lives until the program ends, so the returned reference
// stays valid for each form built from it. Its box names, such as Text(5) or Combo(9), are looked
// up at run time: each one has to match the kind and index of an entry item, because the compiler
// cannot check the strings.
const RepackFormSetup& VantrelSetup() {
    using E = EntryItem;
    // The entry frame's rows: code and name; quantity x count, unit, days; lot, split, packs;
    // the three dates; six notes.
    constexpr double r1 = 300, r2 = 850, r3 = 1400, r4 = 1950;
    // Positions and sizes are in twips. Box, Number, Held and HeldId items all go into the Text
    // array, and Caption and Times items into Label1, so an index must be used once within each
    // group. Caption 9 and Number 9 can stand side by side, but a new text item cannot take 7,
    // which the form creates for itself.
    static const RepackFormSetup setup{
        .name = QStringLiteral("frmVantrel"),
        .caption = QStringLiteral("ลงข้อมูล Vantrel ยา"),
        .width = 13900,
        .height = 11300,
        .rowHeight = 420,
        .host = vw::sticker_print::Host::Repack,
        .entryFrame = {300, 480, 13260, 6150},
        .entryItems =
            {
                // kind, index, left, top, width; the caption; the longest text; the longest typed
                {E::Caption, 0,  200,   r1,   1400, u"รหัสยา/Set"},
                {E::Box,     0,  1650,  r1,   2200, nullptr,        20},
                {E::Lookup,  1,  3915,  r1,   480},
                {E::Caption, 1,  4600,  r1,   1400, u"ชื่อยา/Set"},
                {E::Box,     1,  6050,  r1,   6000, nullptr,        0,  20},
                {E::Caption, 2,  200,   r2,   1400, u"จำนวน"},
                {E::Number,  2,  1650,  r2,   1500},
                {E::Times,   28, 3200,  r2,   300},
                {E::Number,  3,  3550,  r2,   1500},
                {E::Unit,    9,  5150,  r2,   1900},
                {E::Caption, 11, 7250,  r2,   1100, u"หมดอายุ"},
                {E::Number,  9,  8400,  r2,   1100},
                {E::Caption, 12, 9600,  r2,   600,  u"วัน"},
                {E::Caption, 4,  200,   r3,   1400, u"Lot.No."},
                {E::Box,     4,  1650,  r3,   2200},
                {E::Caption, 3,  4600,  r3,   1400, u"จำนวนแบ่ง"},
                {E::Number,  5,  6050,  r3,   1500},
                {E::Caption, 5,  7850,  r3,   1000, u"แบ่งได้"},
                {E::Number,  6,  8900,  r3,   1500},
                {E::Caption, 6,  200,   r4,   1400, u"วันที่ผลิต"},
                {E::Date,    0,  1650,  r4,   1700},
                {E::Caption, 7,  4600,  r4,   1400, u"วันที่บรรจุ"},
                {E::Date,    1,  6050,  r4,   1700},
                {E::Caption, 8,  9000,  r4,   1400, u"วันหมดอายุ"},
                {E::Date,    2,  10450, r4,   1700},
                {E::Caption, 9,  200,   2550, 1400, u"หมายเหตุ 1"},
                {E::Box,     11, 1650,  2550, 5200, nullptr,        20},
                {E::Caption, 10, 200,   3090, 1400, u"หมายเหตุ 2"},
                {E::Box,     12, 1650,  3090, 5200, nullptr,        20},
                {E::Caption, 13, 200,   3630, 1400, u"หมายเหตุ 3"},
                {E::Box,     13, 1650,  3630, 5200, nullptr,        20},
                {E::Caption, 14, 200,   4170, 1400, u"หมายเหตุ 4"},
                {E::Box,     14, 1650,  4170, 5200, nullptr,        20},
                {E::Caption, 15, 200,   4710, 1400, u"หมายเหตุ 5"},
                {E::Box,     15, 1650,  4710, 5200, nullptr,        20},
                {E::Caption, 16, 200,   5250, 1400, u"หมายเหตุ 6"},
                {E::Box,     16, 1650,  5250, 5200, nullptr,        20},
                // The user who adds the record and the record's id.
                {E::Held,    8,  0,     0,    100},
                {E::HeldId,  17, 0,     0,    100},
            },
        .searchFrame = {690, 6690, 3435, 420},
        .codeSearch = {0, 0, 1425, 420},
        .nameSearch = {1500, 0, 1695, 420},
        .list = {300, 7150, 13215, 3945},
        .listColumns = {{QStringLiteral("รหัสยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}, 2000},
                        {QStringLiteral("ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}, 3000},
                        {QStringLiteral("จำนวน"), QStringLiteral("dunit1"), QStringLiteral("Standard"), 1300},
                        {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dunit2"), QStringLiteral("Standard"), 1650},
                        {QStringLiteral("Lot No."), QStringLiteral("dlotno"), {}, 1400},
                        {QStringLiteral("จำนวนแบ่ง"), QStringLiteral("dvantrel"), QStringLiteral("Standard"), 1500},
                        {QStringLiteral("วันผลิต"), QStringLiteral("ddproduce"), {}, 1650},
                        {QStringLiteral("วันบรรจุ"), QStringLiteral("ddpack"), {}, 1650},
                        {QStringLiteral("วันหมดอายุ"), QStringLiteral("ddexp"), {}, 1650},
                        {QStringLiteral("หน่วย"), QStringLiteral("dexpand1"), {}, 1100}},
        .lookupGridWidth = 8805,
        .lookupColumns = {{QStringLiteral("รหัส ยา/เวชภัณฑ์"), QStringLiteral("dcode"), {}, 1500},
                          {QStringLiteral("ชื่อยา/เวชภัณฑ์"), QStringLiteral("dname"), {}, 3000},
                          {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 1200},
                          {QStringLiteral("จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 1500},
                          {QStringLiteral("หน่วยนับ"), QStringLiteral("dpack"), {}, 900},
                          {QStringLiteral("วันหมดอายุ"), QStringLiteral("dexpand2"), {}, 1100}},
        .lookupPick = {{0, QStringLiteral("Text(0)")}, {1, QStringLiteral("Text(1)")}, {2, QStringLiteral("Text(3)")},
                       {3, QStringLiteral("Text(5)")}, {4, QStringLiteral("Combo(9)")}, {5, QStringLiteral("Text(9)")}},
        .autofill = {{&DrugFill::name, QStringLiteral("Text(1)")}, {&DrugFill::count, QStringLiteral("Text(3)")},
                     {&DrugFill::unit, QStringLiteral("Combo(9)")}, {&DrugFill::split, QStringLiteral("Text(5)")},
                     {&DrugFill::days, QStringLiteral("Text(9)")}},
        .printBatchTable = QStringLiteral("printpack"),
        .statusLabel = {60, 60, 6660, 1125},
        .preview = {315, 3600, 11400, 4920},
        // The name box comes last, after the list.
        .tabOrder = {"Text(0)", "Command1", "Text(2)", "Text(3)", "Combo(9)", "Text(9)", "Text(4)", "Text(5)",
                     "Text(6)", "Ed(0)", "Ed(1)", "Ed(2)", "Text(11)", "Text(12)", "Text(13)", "Text(14)", "Text(15)",
                     "Text(16)", "DBGrid1", "Text(1)"},
        .enterMovesOn = {"Text(0)", "Text(1)", "Text(2)", "Text(3)", "Text(4)", "Text(5)", "Text(6)", "Text(9)",
                         "Text(11)", "Text(12)", "Text(13)", "Text(14)", "Text(15)", "Text(16)", "Ed(0)", "Ed(1)",
                         "Ed(2)", "Combo(9)"},
        .columnBoxes = ColumnBoxesOf(EntryColumns()),
        .allRecords = &RecordList,
        .recordSearch = [](int index, const QString& typed) { return RecordSearch(index, typed); },
        .shownValues = [](const vw::db::Recordset& rs) { return ShowRecord(rs); },
        .recordIdOf = [](const vw::db::Recordset& rs) -> std::optional<qint64> {
            // A null id has to become no id at all: toLongLong would turn it into 0, which a later
            // save or delete would take for a real record.
            const QVariant id = rs.value(QStringLiteral("id"));
            return vw::isNull(id) ? std::nullopt : std::optional<qint64>(id.toLongLong());
        },
        .clearedValues = &ClearedValues,
        .numberBoxes = &RepackNumbers,
        .computeExpiry = &ComputeExpiry,
        .saveRecord = &SaveRecord,
        .deleteRecord = &DeleteRecord,
        .captionPlan = &ReadCaptionPlan,
        .afterSave = {false, RowAfterRefresh::Last},
        .afterCancel = {false, RowAfterRefresh::Last},
        .afterMissingDrug = {false, RowAfterRefresh::First},
    };
    return setup;
}

}  // namespace

// The command is static, so one installed command serves all instances of the screen. It is empty
// until assigned, and PrintStickersHook tests for that. Assigning an empty function brings the
// screen's own command back.
frmVantrel::PrintCommand& frmVantrel::printCommand() {
    static PrintCommand command;
    return command;
}

// The base constructor has already built the controls by the time the body runs, and Form_Load
// depends on that: it writes to Combo1, CountPrint and the data controls.
frmVantrel::frmVantrel() : RepackForm(VantrelSetup()) {
    Rpt = std::make_unique<vw::report::CrystalReport>(this);
    Form_Load();
}

// The two local recordsets serve only to fill the layout code list and the unit list, and are
// closed once they have been read through. The other recordsets opened here stay with the form and
// its renderer.
void frmVantrel::Form_Load() {
    vw::db::Recordset rsLayoutCodes, rsUnits;
    openLoadRecordsets(rsLayoutCodes, rsUnits);
    // The default goes in first, so a setting that cannot be read, or is not above 0, leaves the
    // scale at 80. An expnum3 of 65 gives 65.
    step([&] {
        PreviewScale = 80;
        const QVariant scale = rsConstant1.value(QStringLiteral("expnum3"));
        if (vw::numericValue(scale).value_or(0) > 0) PreviewScale = FormatNumberText(scale, 0, 0).toInt();
    });
    // The renderer has a PreviewScale of its own, so the form's value must be handed over;
    // RunPrint does so again before it prints.
    renderer.PreviewScale = PreviewScale;
    setDataSources();
    step([&] { enterState(State::Browse); });
    // The default layout code is taken from exptext2 only when expnum1 is 2. It is written as edit
    // text, which needs no matching item, so it can come before the list is filled.
    step([&] {
        if (vw::numericValue(rsConstant1.value(QStringLiteral("expnum1"))).value_or(0) == 2)
            Combo1->setEditText(NullToBlank(rsConstant1.value(QStringLiteral("exptext2"))).toString());
    });
    // An unset recordset means that its open failed; the code list then stays as it is and the
    // load goes on.
    step([&] {
        if (!rsLayoutCodes.isSet()) return;
        for (; !rsLayoutCodes.eof(); rsLayoutCodes.moveNext())
            addItemSorted(Combo1, rsLayoutCodes.value(QStringLiteral("rptcode")).toString());
        rsLayoutCodes.close();
    });
    fillUnitList(rsUnits);
    const QString ini = vw::appPath(QStringLiteral("vantrelw.ini"));
    // Zero is set before the file is touched, so it stands when the file cannot be read or
    // written.
    TwoPerPrint = 0;
    // Every opening starts with one sticker at a time; a file that says so already is not
    // rewritten (each rewrite is flushed to disk).
    if (step([&] {
            // The comparison is on text: a stored 1 is put back to 0, and so is 00.
            if (GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")) != QLatin1String("0"))
                SetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint"), QStringLiteral("0"));
        }))
        step([&] { TwoPerPrint = GetIniValue(ini, QStringLiteral("Default"), QStringLiteral("AmountPrint")).toInt(); });
    // Form and renderer start from the same value. After a print the copy goes the other way, from
    // the renderer to the form.
    renderer.TwoPerPrint = static_cast<qint16>(TwoPerPrint);
    CountPrint->setIniPath(ini);
    // The list shows when the screen first shows: every record in id order, the first
    // current. The drug list is read when its panel first opens.
    step([&] { Data->refresh(RowAfterRefresh::First); });
}

// An installed command runs inside a step. RunPrint guards its own steps, and the result it
// returns is not used here.
void frmVantrel::PrintStickersHook() {
    if (printCommand()) step([&] { printCommand()(*this); });
    else RunPrint();
}

// The texts are passed just as they stand in the boxes, with no conversion to numbers or dates.
// The box numbers must agree with the entry items of the setup: Text(5) is the split and Text(6)
// the packs.
vw::sticker_print::EntryValues frmVantrel::printEntryValues() const {
    vw::sticker_print::EntryValues v;
    v.dcode = Text(0)->text();
    v.dname = Text(1)->text();
    v.dunit1 = Text(2)->text();
    v.dunit2 = Text(3)->text();
    v.dlotno = Text(4)->text();
    v.dvantrel = Text(5)->text();
    v.dvantrelok = Text(6)->text();
    v.dproduce = Ed(0)->text();
    v.dpack = Ed(1)->text();
    v.dexp = Ed(2)->text();
    v.unit = Combo(9)->currentText();
    v.shelfLife = Text(9)->text();
    // notes[0] comes from Text(11) and notes[5] from Text(16), the six note rows.
    for (int k = 0; k < 6; ++k) v.notes[static_cast<size_t>(k)] = Text(11 + k)->text();
    return v;
}

vw::sticker_print::PrintCommandResult frmVantrel::RunPrint() {
    namespace sp = vw::sticker_print;
    // enterState drops the picked id whenever the state is not Edit, so a print asked for while
    // browsing or adding ends here as refused, before the database or the renderer is touched.
    if (!session.pickedId) {
        sp::PrintCommandResult nothing;
        nothing.refused = true;
        return nothing;
    }
    // The settings are read again for each print, so changes made since the load count. If the
    // query fails, the renderer keeps the recordset it already had.
    step([&] { renderer.rsConstant1 = SharedDatabase.openRecordset(QStringLiteral("select * from constant1")); });
    renderer.PreviewScale = PreviewScale;
    sp::PrintCommandHooks hooks;
    // The progress frame is shown and raised at the first progress call rather than before the
    // batch, so a print that reports no progress does not flash it.
    hooks.progress = [this](int row) {
        if (!Status->isVisible()) {
            Status->show();
            Status->raise();
        }
        Label->setText(sp::batchProgressText(row));
        // repaint draws at once; update would wait for the event loop, which does not turn while
        // the batch is running.
        Label->repaint();
    };
    // The picked id is dropped by entering Browse, and the boxes are cleared after that. The entry
    // frame is then turned off outright, whatever the state row set, and the list is read last,
    // ending on its last row.
    hooks.backToBrowsing = [this] {
        runSteps({[&] { Status->hide(); },
                  [&] {
                      // DataPrint exists here because the setup names a print batch table; the
                      // form does not create it otherwise.
                      setPrintBatchSource(QStringLiteral("select * from printpack"));
                      DataPrint->refresh(RowAfterRefresh::First);
                  },
                  [&] { enterState(State::Browse); }, [&] { ClearEntryFields(); },
                  [&] { datavantrel->setEnabled(false); }, [&] { refreshList(RowAfterRefresh::Last); }});
    };
    // The entry values are collected before the call starts, so they are still the user's texts
    // even though backToBrowsing empties the boxes.
    const sp::PrintCommandResult result = sp::RunPrintCommand(
        renderer, CountPrint, Rpt.get(), static_cast<qint32>(*session.pickedId), printEntryValues(), hooks);
    // Hidden here as well, for a run that showed progress but did not call backToBrowsing.
    Status->hide();
    SheetCount = result.batch.sheetCount;
    TwoPerPrint = renderer.TwoPerPrint;  // the panel's switch keeps it
    return result;
}

}  // namespace vw::repack
