/*
 * Runs the second repack screen, which differs from the shared form mainly by the setup table
 * below: layout, list columns, tab order and the functions that read, save and delete its records.
 * Form_Load fills the screen in guarded steps, so that one failing part leaves the others working.
 * PrintCommand builds a sticker batch from the boxes, resets the screen and hands over to
 * runOutput, which runs the report or opens the count panel. The renderer's sticker code and
 * SheetCount carry the batch from the one to the other, so they must be set before runOutput is
 * called.
 */
#include "frm_vantrel_ext.h"

#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/lists.h"
#include "platform/forms/scale.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/caption_slots.h"

namespace vw::repack_ext {

using namespace vw::forms;
using namespace Vantrel_Module;
using vw::repack::EntryItem;
using vw::repack::RepackFormSetup;
namespace sp = vw::sticker_print;

namespace {

// Reads the caption rows from the database at each call and keeps nothing between calls. When the
// read fails, the rows come back as they were default-built, and the caller goes on with those.
vw::settings::CaptionRows readCaptions() {
    vw::settings::CaptionRows rows;
    step([&] { rows = vw::settings::ReadCaptionRows(SharedDatabase); });
    return rows;
}

// The entry frame's rows of a left and a right pair: the labels at L and R, their boxes at
// LB and RB, W wide.
constexpr double L = 165, LB = 2370, R = 6195, RB = 8340, W = 2900;
// The top of row r inside the entry frame, in twips: Row(0) is 150 and Row(8), the last row used,
// is 3910, which stays within the frame's height of 4485. A further row would start at 4380 and
// leave too little room for a box.
constexpr double Row(int r) { return 150.0 + r * 470; }

// The table is built once, at the first call, and lives until the program ends, so the form can be
// given a reference to it. Its functions read the captions when they are called, not when the
// table is built. A caption's index is its label's number, not its box's: caption 3 stands beside
// Text(5), and caption 9 beside Text(11).
const RepackFormSetup& VantrelExtSetup() {
    using E = EntryItem;
    // The named members must stay in the order in which RepackFormSetup declares them, or the
    // initializer does not compile. The code box gives up 520 of its 2900 width to the lookup
    // button: the box ends 2380 from LB, the button starts at 2420 and ends at 2900, flush with
    // the boxes below.
    static const RepackFormSetup setup{
        .name = QStringLiteral("frmVantrelExt"),
        .caption = QStringLiteral("ลงข้อมูล Vantrel อื่นๆ"),
        .width = 12100,
        .height = 8400,
        .rowHeight = 400,
        .host = sp::Host::RepackExt,
        .entryFrame = {300, 480, 11445, 4485},
        .entryItems =
            {
                // kind, index, left, top, width; the caption; the longest text; the longest typed
                {E::Caption, 0,  L,            Row(0), 2100,    u"รหัส"},
                {E::Box,     0,  LB,           Row(0), W - 520, nullptr,        20},
                {E::Lookup,  1,  LB + W - 480, Row(0), 480},
                {E::Caption, 1,  R,            Row(0), 2100,    u"ชื่อยา"},
                {E::Box,     1,  RB,           Row(0), W,       nullptr,        0,  20},
                {E::Caption, 2,  L,            Row(1), 2100,    u"จำนวน"},
                {E::Number,  2,  LB,           Row(1), 1250},
                {E::Times,   28, LB + 1270,    Row(1), 340},
                {E::Number,  3,  LB + 1630,    Row(1), 1270},
                {E::Unit,    9,  RB,           Row(1), W},
                {E::Caption, 4,  L,            Row(2), 2100,    u"Lot.No."},
                {E::Box,     4,  LB,           Row(2), W},
                {E::Caption, 3,  R,            Row(2), 2100,    u"จำนวนแบ่ง"},
                {E::Number,  5,  RB,           Row(2), W},
                {E::Caption, 5,  L,            Row(3), 2100,    u"แบ่งได้"},
                {E::Number,  6,  LB,           Row(3), W},
                {E::Caption, 6,  R,            Row(3), 2100,    u"วันที่ผลิต"},
                {E::Date,    0,  RB,           Row(3), W},
                {E::Caption, 7,  L,            Row(4), 2100,    u"วันที่บรรจุ"},
                {E::Date,    1,  LB,           Row(4), W},
                {E::Caption, 8,  R,            Row(4), 2100,    u"วันหมดอายุ"},
                {E::Date,    2,  RB,           Row(4), W},
                {E::Caption, 9,  L,            Row(5), 2100,    u"หมายเหตุ 1"},
                {E::Box,     11, LB,           Row(5), W,       nullptr,        20},
                {E::Caption, 10, R,            Row(5), 2100,    u"หมายเหตุ 2"},
                {E::Box,     12, RB,           Row(5), W,       nullptr,        20},
                {E::Caption, 11, L,            Row(6), 2100,    u"หมายเหตุ 3"},
                {E::Box,     13, LB,           Row(6), W,       nullptr,        20},
                {E::Caption, 12, R,            Row(6), 2100,    u"หมายเหตุ 4"},
                {E::Box,     14, RB,           Row(6), W,       nullptr,        20},
                {E::Caption, 13, L,            Row(7), 2100,    u"หมายเหตุ 5"},
                {E::Box,     15, LB,           Row(7), W,       nullptr,        20},
                {E::Caption, 14, R,            Row(7), 2100,    u"หมายเหตุ 6"},
                {E::Box,     16, RB,           Row(7), W,       nullptr,        20},
                {E::Caption, 15, L,            Row(8), 2100,    u"หมายเหตุ 7"},
                {E::Box,     17, LB,           Row(8), W,       nullptr,        20},
                {E::Caption, 16, R,            Row(8), 2100,    u"หมายเหตุ 8"},
                {E::Box,     18, RB,           Row(8), W,       nullptr,        20},
                // The user who records the batch.
                {E::Held,    8,  0,            0,      100},
            },
        .searchFrame = {525, 4995, 2610, 420},
        .codeSearch = {45, 15, 975, 400},
        .nameSearch = {1050, 15, 1485, 400},
        .list = {300, 5415, 11460, 2835},
        .listColumns = {{QStringLiteral("รหัสยา"), QStringLiteral("dcode"), {}, 1300},
                        {QStringLiteral("ชื่อยา"), QStringLiteral("dname"), {}, 2400},
                        {QStringLiteral("จำนวน"), QStringLiteral("dunit1"), QStringLiteral("Standard"), 1100},
                        {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dunit2"), QStringLiteral("Standard"), 1300},
                        {QStringLiteral("Lot No."), QStringLiteral("dlotno"), {}, 1100},
                        {QStringLiteral("จำนวนแบ่ง"), QStringLiteral("dvantrel"), QStringLiteral("Standard"), 1200},
                        {QStringLiteral("วันผลิต"), QStringLiteral("ddproduce"), {}, 1500},
                        {QStringLiteral("วันบรรจุ"), QStringLiteral("ddpack"), {}, 1500},
                        {QStringLiteral("วันหมดอายุ"), QStringLiteral("ddexp"), {}, 1500},
                        {QStringLiteral("หน่วย"), QStringLiteral("dexpand1"), {}, 900}},
        .lookupGridWidth = 8705,
        .lookupColumns = {{QStringLiteral("รหัสยา"), QStringLiteral("dcode"), {}, 1500},
                          {QStringLiteral("ชื่อยา"), QStringLiteral("dname"), {}, 3000},
                          {QStringLiteral("ต่อหน่วยใหญ่"), QStringLiteral("dbott"), QStringLiteral("Standard"), 1300},
                          {QStringLiteral("จำนวนแบ่งเริ่มต้น"), QStringLiteral("ddefa"), QStringLiteral("Standard"), 1700},
                          {QStringLiteral("หน่วยนับ"), QStringLiteral("dpack"), {}, 1000}},
        .lookupPick = {{0, QStringLiteral("Text(0)")}, {1, QStringLiteral("Text(1)")}, {2, QStringLiteral("Text(3)")},
                       {3, QStringLiteral("Text(5)")}, {4, QStringLiteral("Combo(9)")}},
        .autofill = {{&vw::repack::DrugFill::name, QStringLiteral("Text(1)")},
                     {&vw::repack::DrugFill::count, QStringLiteral("Text(3)")},
                     {&vw::repack::DrugFill::unit, QStringLiteral("Combo(9)")},
                     {&vw::repack::DrugFill::split, QStringLiteral("Text(5)")}},
        .printBatchTable = {},  // the batch is written in one transaction of its own
        .statusLabel = {100, 400, 6580, 450},
        .preview = {315, 3105, 11415, 4890},
        // The unit box comes last.
        .tabOrder = {"Text(0)", "Command1", "Text(1)", "Text(2)", "Text(3)", "Text(4)", "Text(5)", "Text(6)",
                     "Ed(0)", "Ed(1)", "Ed(2)", "Text(11)", "Text(12)", "Text(13)", "Text(14)", "Text(15)",
                     "Text(16)", "Text(17)", "Text(18)", "DBGrid1", "DBGrid2", "Command2", "sText(0)", "sText(1)",
                     "Text(10)", "Command(0)", "Command(1)", "Combo1", "sText(2)", "sText(3)", "Combo(9)"},
        .enterMovesOn = {"Text(0)", "Text(1)", "Text(2)", "Text(3)", "Text(4)", "Text(5)", "Text(6)", "Text(11)",
                         "Text(12)", "Text(13)", "Text(14)", "Text(15)", "Text(16)", "Text(17)", "Text(18)", "Ed(0)",
                         "Ed(1)", "Ed(2)"},
        .columnBoxes = vw::repack::ColumnBoxesOf(ExtEntryColumns()),
        .allRecords = &RecordList,
        .recordSearch = [](int index, const QString& typed) { return RecordSearch(index, typed); },
        .shownValues = [](const vw::db::Recordset& rs) { return ShowRecord(rs, InUseFrom(readCaptions())); },
        .recordIdOf = [](const vw::db::Recordset& rs) -> std::optional<qint64> { return rs.bookmark().toLongLong(); },
        .clearedValues = &ClearedValues,
        .numberBoxes = &ExtNumbers,
        // The screen has no days box of its own: the days come from the settings.
        .computeExpiry = [](int index, const QString& dateText, const QString&, const vw::repack::ExpirySettings& s) {
            return ComputeExpiry(index, dateText, s);
        },
        .saveRecord = [](const vw::db::Database& db, const EntryValues& values, bool adding,
                         std::optional<qint64> pickedId, const QTime& now) {
            // The slots in use are worked out from captions read at the moment of saving, not from
            // those read when the record was shown.
            return SaveRecord(db, values, adding, pickedId, now, InUseFrom(readCaptions()));
        },
        .deleteRecord = &DeleteRecord,
        .captionPlan = [] { return std::optional<vw::repack::CaptionPlan>(PlanCaptions(readCaptions())); },
        .afterSave = {true, RowAfterRefresh::Last},
        .afterCancel = {true, RowAfterRefresh::First},
        .afterMissingDrug = {true, RowAfterRefresh::Last},
        .missingCodeLocksEntry = true,
        .asksForMissingDate = true,
        .pickPassesUnusedQuantity = true,
    };
    return setup;
}

}  // namespace

// Form_Load is called from the body because by then the base form has been built from the setup
// and Rpt and the other members exist; the load uses them.
frmVantrelExt::frmVantrelExt() : RepackForm(VantrelExtSetup()), Rpt(this) { Form_Load(); }

// Each part of the load runs in a step of its own, so a setting or list that cannot be read does
// not keep the later parts from running. The data sources are set before the closing refresh,
// which needs them.
void frmVantrelExt::Form_Load() {
    vw::db::Recordset rsLayoutCodes, rsUnits;
    openLoadRecordsets(rsLayoutCodes, rsUnits);
    step([&] { enterState(State::Browse); });
    setDataSources();
    // The default of 80 is set before the setting is read, so a read that fails also leaves it in
    // place.
    step([&] {
        // A scale that is not above 0, or does not fit, leaves the default.
        renderer.PreviewScale = 80;
        const double scale = vw::numericValue(rsConstant1.value(QStringLiteral("expnum3"))).value_or(0);
        const double whole = vw::parseNumberText(FormatNumberText(scale, 0, 0)).value_or(0);
        // The bound is the largest signed 16-bit number: a setting of 120 is taken, while 0, -5 or
        // 40000 keeps 80.
        if (whole > 0 && whole <= 32767) renderer.PreviewScale = static_cast<qint32>(whole);
    });
    // Held outside the step that fills it, so that codes gathered before a failure still reach the
    // count panel.
    QStringList codes;
    step([&] {
        // A recordset that was never opened gives no codes, and the panel is then set with an
        // empty list.
        if (!rsLayoutCodes.isSet()) return;
        for (; !rsLayoutCodes.eof(); rsLayoutCodes.moveNext()) {
            const QVariant c = rsLayoutCodes.value(QStringLiteral("rptcode"));
            // Null codes are passed over; the others keep the recordset's order, repeats included.
            if (!vw::isNull(c)) codes << c.toString();
        }
        rsLayoutCodes.close();
    });
    step([&] { CountPrint->setCodes(codes); });
    // The sticker code starts as exptext2 when expnum1 is 2. With another number, no number or a
    // Null code, the box is set to empty text.
    step([&] {
        QString text;
        if (vw::numericValue(rsConstant1.value(QStringLiteral("expnum1"))).value_or(0) == 2) {
            const QVariant code = rsConstant1.value(QStringLiteral("exptext2"));
            if (!vw::isNull(code)) text = code.toString();
        }
        Combo1->setEditText(text);
    });
    fillUnitList(rsUnits);
    step([&] { Data->refresh(RowAfterRefresh::Last); });
}

// Nothing on the screen is cleared until the batch has been built: settings that cannot be read
// end the command at once, and a failed batch ends it with the boxes still filled in for another
// try.
void frmVantrelExt::PrintCommand() {
    sp::PrintSettings settings;
    if (!step([&] { settings = sp::ReadPrintSettings(SharedDatabase); })) return;
    // The batch works from this copy of the boxes, taken before ClearEntryFields empties them
    // further down.
    const EntryValues values = boxValues();
    renderer.stickerCode = Combo1->currentText();
    step([&] {
        Status->setVisible(true);
        Status->raise();
    });
    ExtBatch batch;
    // A batch that cannot be written keeps the screen as it was, the previous batch whole.
    const bool built = step([&] {
        batch = BuildPrintBatch(renderer, values, settings, [&](int k) {
            Label->setText(sp::batchProgressText(k));
            // Setting the text merely schedules a paint, and the event loop does not run while the
            // batch is being built; repaint draws the progress at once.
            Label->repaint();
        });
    });
    // Hidden before the result is tested, so that the progress label also goes away after a
    // failure.
    step([&] { Status->setVisible(false); });
    if (!built) return;
    // Kept in the form because runOutput passes it to PlanPanel; it changes only when a batch has
    // been built.
    SheetCount = batch.sheetCount;
    // The renderer was handed to BuildPrintBatch, so the box is set again from the code the
    // renderer now holds, the same one runOutput looks up.
    step([&] { Combo1->setEditText(renderer.stickerCode); });
    runSteps({[&] { enterState(State::Browse); }, [&] { ClearEntryFields(); },
              [&] { listAfter({true, RowAfterRefresh::Last}); }});
    runOutput(settings);
}

// Takes one of the roads the settings choose: the report is run and the work ends there, None does
// nothing, and the remaining roads place and open the count panel, with or without the preview.
void frmVantrelExt::runOutput(const sp::PrintSettings& settings) {
    const sp::OutputRoad road = sp::OutputRoadOf(settings);
    if (road == sp::OutputRoad::Report) {
        step([&] { sp::RunStickerReport(Rpt, settings, QStringLiteral("printpackext"), ReportDestination(settings)); });
        return;
    }
    if (road == sp::OutputRoad::None) return;
    // Three cases stay apart: a row with a number gives that number, a row whose F00 is Null gives
    // -1 through the coalesce, and a query that yields no value or fails leaves this empty for
    // PlanPanel.
    std::optional<double> sheetType;
    step([&] {
        const QVariant f00 = SharedDatabase.scalar(
            QStringLiteral("SELECT coalesce(F00, -1) FROM rptgabtable WHERE rptcode = ? LIMIT 1"), {renderer.stickerCode});
        if (!vw::isNull(f00)) sheetType = f00.toDouble();
    });
    const std::optional<PanelPlace> plan = PlanPanel(settings, road, sheetType, SheetCount);
    // Without a plan the panel stays as it is, though the batch has already been built.
    if (!plan) return;
    // The panel's present place is in pixels and the plan's is in twips, so each measure the plan
    // leaves out is taken from the screen and converted. At 96 dots per inch a pixel is 15 twips:
    // a left edge of 21 pixels becomes 315.
    const QRect g = CountPrint->geometry();
    const double left = plan->left ? *plan->left : pixelsToTwips(g.left(), CountPrint->logicalDpiX());
    const double top = plan->top ? *plan->top : pixelsToTwips(g.top(), CountPrint->logicalDpiY());
    const double height = plan->height ? *plan->height : pixelsToTwips(g.height(), CountPrint->logicalDpiY());
    step([&] { placeTwips(CountPrint, left, top, -1, height); });
    // The preview is raised first and the count panel after it, so the panel lies on top where the
    // two overlap.
    if (road == sp::OutputRoad::PanelWithPreview) {
        step([&] {
            Preview1->show();
            Preview1->raise();
            CountPrint->show();
            CountPrint->raise();
        });
        // A layout that cannot be placed fails the same way for every label: said once.
        vw::ScopedOnceEachMessage once;
        // When the chosen code cannot be loaded, nothing is drawn. Otherwise the labels of an
        // earlier preview are hidden first, so that none of them remains among the new ones.
        if (sp::LoadChosenCode(renderer)) {
            step([&] { sp::HidePreviewLabels(renderer); });
            step([&] { sp::DrawPreview(renderer); });
        }
    } else {
        step([&] {
            CountPrint->show();
            CountPrint->raise();
        });
    }
    step([&] { CountPrint->countBox()->setText(plan->countText); });
    // Focus comes last, once the panel is shown and raised, so the user can type over the planned
    // count straight away.
    step([&] { CountPrint->countBox()->setFocus(); });
}

}  // namespace vw::repack_ext
