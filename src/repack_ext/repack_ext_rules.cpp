/*
 * Holds the data and calculations of the repack screen without touching a widget. One column
 * table, ExtEntryColumns, drives showing, clearing, checking and storing a record, with texts
 * passing between screen and database as values keyed by box name. Saving and deleting each run in
 * a transaction and raise an error when the picked record is gone. Printing goes from the boxes
 * through the choice of sticker code and the sheet count to a refill of printpackext, in that
 * order, because the chosen code decides how many stickers a sheet holds. The last functions work
 * out the panel's place and the report destination from the print settings.
 */
#include "repack_ext_rules.h"

#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/db/jet_errors.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "sticker_print/print_command.h"
#include "sticker_print/renderer.h"

#include <cmath>

namespace vw::repack_ext {

using namespace Vantrel_Module;
using vw::db::Database;
using vw::db::Recordset;
using vw::repack::ShownText;
using vw::repack::StoredValue;

QString ListSql() { return QStringLiteral("SELECT * FROM qvantrelext ORDER BY dpack, dtime"); }

// Describes one query twice, as SQL text and as its separate parts. A change to the table or the
// sort order has to be made in both ListSql and the parts.
ListQuery RecordList() {
    return {ListSql(),
            {},
            {QStringLiteral("*"),
             QStringLiteral("qvantrelext"),
             {},
             {},
             {QStringLiteral("dpack"), QStringLiteral("dtime")}}};
}

// Index 2 searches dcode and any other index falls to dname. Only these two fixed column names are
// ever put into the SQL text; the typed text goes in as a bound parameter.
ListQuery RecordSearch(int index, const QString& typed) {
    const QStringList order{QStringLiteral("dproduce"), QStringLiteral("dtime")};
    // The WHERE clause is left out here because LIKE does not match a NULL column, so a condition
    // would drop records that have no code or name.
    if (typed.isEmpty())
        return {QStringLiteral("SELECT * FROM qvantrelext ORDER BY dproduce, dtime"),
                {},
                {QStringLiteral("*"), QStringLiteral("qvantrelext"), {}, {}, order}};
    const QString column = index == 2 ? QStringLiteral("dcode") : QStringLiteral("dname");
    return {
        QStringLiteral("SELECT * FROM qvantrelext WHERE %1 LIKE ? ESCAPE '\\' ORDER BY dproduce, dtime").arg(column),
        {vw::db::likePrefix(typed)},
        {QStringLiteral("*"), QStringLiteral("qvantrelext"), column, typed, order}};
}

// The box names are the keys of EntryValues, so a name changed here must also change wherever that
// key is written out, as in BatchRow. Slots do not follow the box numbers: text02 in Text(12) uses
// slot 10, while text03 in Text(13) jumps to slot 19.
const std::vector<ExtEntryColumn>& ExtEntryColumns() {
    static const std::vector<ExtEntryColumn> c = {
        {"dcode", "Text(0)", ColumnKind::Raw, 0},         {"dtime", "Text(7)", ColumnKind::Raw, -1},
        {"dname", "Text(1)", ColumnKind::Text, 1},        {"dunit1", "Text(2)", ColumnKind::Number, 2},
        {"dunit2", "Text(3)", ColumnKind::Number, -1},    {"dvantrel", "Text(5)", ColumnKind::Number, 3},
        {"dlotno", "Text(4)", ColumnKind::Text, 4},       {"dvantrelok", "Text(6)", ColumnKind::Number, 5},
        {"dproduce", "Ed(0)", ColumnKind::Date, 6},       {"dpack", "Ed(1)", ColumnKind::Date, 7},
        {"dexp", "Ed(2)", ColumnKind::Date, 8},           {"dusername", "Text(8)", ColumnKind::Text, -1},
        {"dexpand1", "Combo(9)", ColumnKind::Text, -1},   {"text01", "Text(11)", ColumnKind::Text, 9},
        {"text02", "Text(12)", ColumnKind::Text, 10},     {"text03", "Text(13)", ColumnKind::Text, 19},
        {"text04", "Text(14)", ColumnKind::Text, 20},     {"text05", "Text(15)", ColumnKind::Text, 21},
        {"text06", "Text(16)", ColumnKind::Text, 22},     {"text07", "Text(17)", ColumnKind::Text, 23},
        {"text08", "Text(18)", ColumnKind::Text, 24},
    };
    return c;
}

// The returned function holds its own copy of the rows, so it stays usable after the caller's rows
// are gone.
SlotInUse InUseFrom(const vw::settings::CaptionRows& rows) {
    if (!rows.hasCaptions()) return AllInUse;
    return [rows](int slot) { return slot < 0 || rows.used(slot); };
}

bool AllInUse(int) { return true; }

namespace {

// The order of the tests matters: a negative slot never reaches the function, and an empty
// function counts as everything in use, where calling it would throw.
bool used(const SlotInUse& inUse, int slot) { return slot < 0 || !inUse || inUse(slot); }

// An empty date box holds its mask, not an empty text. ShowRecord and ClearedValues share this
// form, so unused and cleared boxes look the same.
QString emptyForm(ColumnKind kind) {
    return kind == ColumnKind::Date ? QStringLiteral("__/__/____") : QString();
}

QString blankOr(const QVariant& v) { return NullToBlank(v).toString(); }

}  // namespace

EntryValues ShowRecord(const Recordset& rs, const SlotInUse& inUse) {
    EntryValues v;
    for (const ExtEntryColumn& c : ExtEntryColumns()) {
        const QString box = QString::fromLatin1(c.box);
        if (!used(inUse, c.slot)) {
            v[box] = emptyForm(c.kind);
            continue;
        }
        // Each column has a step of its own, so one bad value does not stop the rest. The right
        // side is evaluated before v[box], so a conversion that throws leaves no key behind, and a
        // missing key is what lets the box keep its text.
        vw::step([&] { v[box] = ShownText(c.kind, rs.value(QString::fromLatin1(c.column))); });
    }
    return v;
}

// Caption slots play no part here, so boxes out of use are emptied as well. Text(7) gets no key at
// all, which is different from an empty text.
EntryValues ClearedValues() {
    EntryValues v;
    for (const ExtEntryColumn& c : ExtEntryColumns())
        if (QLatin1String(c.box) != QLatin1String("Text(7)")) v[QString::fromLatin1(c.box)] = emptyForm(c.kind);
    return v;
}

// The caller must already have called addNew or edit on rs, and must call update afterwards; this
// only sets the fields.
void StoreRecord(Recordset& rs, const EntryValues& values, bool adding, const QTime& now, const SlotInUse& inUse) {
    for (const ExtEntryColumn& c : ExtEntryColumns()) {
        const QString column = QString::fromLatin1(c.column);
        // Tested before the general path because dtime has slot -1 and would otherwise be written
        // from Text(7) on every edit.
        if (column == QLatin1String("dtime")) {
            if (adding) rs.setValue(column, vw::repack::CreationTimeText(now));
            continue;
        }
        // An item out of use keeps what its column holds: its box showed nothing of it.
        if (!adding && !used(inUse, c.slot)) continue;
        rs.setValue(column, StoredValue(c.kind, vw::repack::boxText(values, QString::fromLatin1(c.box))));
    }
}

qint64 SaveRecord(const Database& db, const EntryValues& values, bool adding, std::optional<qint64> rowId,
                  const QTime& now, const SlotInUse& inUse) {
    // An edit needs a picked row. Failing here also protects the dereferences of rowId further
    // down.
    if (!adding && !rowId) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    std::vector<QString> dateBoxes;
    for (const ExtEntryColumn& c : ExtEntryColumns())
        if (c.kind == ColumnKind::Date && used(inUse, c.slot)) dateBoxes.push_back(QString::fromLatin1(c.box));
    vw::repack::RefuseImpossibleDates(values, dateBoxes);
    vw::repack::RefuseUnstorableEntries(db, QStringLiteral("vantrelext"), values, false);
    vw::db::Transaction t(db);
    // SQLite normally numbers rows from 1, so asking for rowid -1 opens an empty recordset that
    // only supplies the columns for addNew.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM vantrelext WHERE rowid = ?"),
                                    {adding ? QVariant(qint64(-1)) : QVariant(*rowId)});
    if (adding) {
        rs.addNew();
    } else {
        // The row was picked earlier and may have been deleted since, in which case there is
        // nothing to edit.
        if (rs.eof()) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
        rs.edit();
    }
    StoreRecord(rs, values, adding, now, inUse);
    rs.update();
    // last_insert_rowid belongs to the connection and changes with its next insert, so it is read
    // through the same db right after update.
    const qint64 id = adding ? db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong() : *rowId;
    rs.close();
    t.commit();
    return id;
}

void DeleteRecord(const Database& db, qint64 rowId) {
    vw::db::Transaction t(db);
    // No affected row means the record was already gone; that is raised as an error instead of
    // passing for a successful delete.
    if (db.execute(QStringLiteral("DELETE FROM vantrelext WHERE rowid = ?"), {rowId}) == 0)
        vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    t.commit();
}

// The slot and box pairs repeat those in ExtEntryColumns and must change with them, or a box could
// be switched by one slot and stored by another. The entry for slot 19 has Text(13) but no list
// header (-1); the entry for slot 15 is the reverse, with no box and only header 9.
const std::vector<vw::repack::CaptionSlotUse>& ExtCaptionSlots() {
    static const std::vector<vw::repack::CaptionSlotUse> s = {
        {0, 0, "Text(0)", 0},     {1, 1, "Text(1)", 1},     {2, 2, "Text(2)", 2},     {3, 3, "Text(5)", -1},
        {4, 4, "Text(4)", 4},     {5, 5, "Text(6)", 5},     {6, 6, "Ed(0)", 6},       {7, 7, "Ed(1)", 7},
        {8, 8, "Ed(2)", 8},       {9, 9, "Text(11)", -1},   {10, 10, "Text(12)", -1}, {19, 11, "Text(13)", -1},
        {20, 12, "Text(14)", -1}, {21, 13, "Text(15)", -1}, {22, 14, "Text(16)", -1}, {23, 15, "Text(17)", -1},
        {24, 16, "Text(18)", -1}, {15, -1, nullptr, 9},
    };
    return s;
}

// Tests the same condition as InUseFrom, so without captions the screen is left unchanged and
// every item also counts as in use.
vw::repack::CaptionPlan PlanCaptions(const vw::settings::CaptionRows& rows) {
    if (!rows.hasCaptions()) return {};  // labels, boxes and headers stay as they are
    return vw::repack::PlanCaptions(ExtCaptionSlots(), [&](int slot) { return QVariant(rows.caption(slot)); });
}

// Takes its rounding from ExtNumbers, so the packs rule is kept in one place.
std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split) {
    return vw::repack::PacksObtained(quantity, count, split, ExtNumbers().packs);
}

const vw::repack::NumberBoxes& ExtNumbers() {
    static const vw::repack::NumberBoxes n{QStringLiteral("vantrelext"), 2, vw::repack::PacksRule{2, 2, 2, true}};
    return n;
}

vw::repack::ExpiryOutcome ComputeExpiry(int index, const QString& dateText, const vw::repack::ExpirySettings& s) {
    return vw::repack::ComputeExpiry(index, dateText, QString(), s);
}

// The setting is compared exactly, unlike in PlanPanel: "y" keeps the current code here although
// the panel treats it as Y.
QString ChooseStickerCode(const QString& ownCodeSetting, const std::optional<QVariant>& drugOwnCode,
                          const QString& defaultCode, const QString& current) {
    if (ownCodeSetting != QLatin1String("Y") || !drugOwnCode) return current;
    // A drug row whose own code is NULL or only spaces gives the default, whereas no drug row at
    // all has already returned the current code. Trimming serves the test only; the code is
    // returned as stored.
    const QString own = blankOr(*drugOwnCode);
    return own.trimmed().isEmpty() ? defaultCode : own;
}

// With 30 stickers a sheet, 100 packs give 3.33 + 1 = 4.33, so 4 sheets; 60 packs fill two sheets
// exactly and still give 3. Text that yields no number counts as 0 packs and gives 1 sheet.
qint16 SheetCount(const QString& packsText, qint16 stickersPerSheet) {
    // Division of doubles by zero gives infinity or NaN without raising anything, so the error has
    // to be raised by hand.
    if (stickersPerSheet == 0) vw::raiseRuntime(vw::err::DivisionByZero);
    const double packs = vw::parseNumberText(FormatNumberText(packsText, 2, 0)).value_or(0);
    return vw::sticker_print::toInt16(packs / stickersPerSheet + 1);
}

// Matched to BatchRow by position alone: a column added or moved here needs the same change there.
// The drug's description goes to dexpand2 and its advice to dexpand3.
const QStringList& BatchColumns() {
    static const QStringList c = {
        QStringLiteral("dcode"),    QStringLiteral("dtime"),     QStringLiteral("dname"),    QStringLiteral("dunit1"),
        QStringLiteral("dunit2"),   QStringLiteral("dlotno"),    QStringLiteral("dvantrel"), QStringLiteral("dvantrelok"),
        QStringLiteral("dproduce"), QStringLiteral("dpack"),     QStringLiteral("dexp"),     QStringLiteral("dusername"),
        QStringLiteral("dexpand1"), QStringLiteral("dexpand2"),  QStringLiteral("dexpand3"), QStringLiteral("text01"),
        QStringLiteral("text02"),   QStringLiteral("text03"),    QStringLiteral("text04"),   QStringLiteral("text05"),
        QStringLiteral("text06"),   QStringLiteral("text07"),    QStringLiteral("text08")};
    return c;
}

QVariantList BatchRow(const EntryValues& values, const QVariant& description, const QVariant& advice) {
    auto box = [&](const char* name) { return vw::repack::boxText(values, QString::fromLatin1(name)); };
    auto number = [&](const char* name) {
        // Text that cannot be read as a number becomes 0, so the numeric columns always receive a
        // number.
        return QVariant(vw::parseNumberText(FormatNumberText(box(name), 2, 0)).value_or(0));
    };
    QVariantList row = {box("Text(0)"),
                        box("Text(7)"),
                        NullToBlank(box("Text(1)")),
                        number("Text(2)"),
                        number("Text(3)"),
                        NullToBlank(box("Text(4)")),
                        number("Text(5)"),
                        number("Text(6)"),
                        DmyToYmd(box("Ed(0)")),
                        DmyToYmd(box("Ed(1)")),
                        DmyToYmd(box("Ed(2)")),
                        NullToBlank(box("Text(8)")),
                        NullToBlank(box("Combo(9)")),
                        vw::isNull(description) ? QVariant() : NullToBlank(description),
                        vw::isNull(advice) ? QVariant() : NullToBlank(advice)};
    // Text(11) to Text(18) fill text01 to text08, the last eight columns, so box i belongs to the
    // text column numbered i - 10.
    for (int i = 11; i <= 18; ++i) row << NullToBlank(vw::repack::boxText(values, QStringLiteral("Text(%1)").arg(i)));
    return row;
}

ExtBatch BuildPrintBatch(vw::sticker_print::RendererState& state, const EntryValues& values,
                         const vw::sticker_print::PrintSettings& settings, const std::function<void(int)>& progress) {
    const Database db = SharedDatabase;
    ExtBatch out;
    // Runs first, so a refused number leaves the sticker code in the state unchanged and shows no
    // message about the drug.
    vw::repack::RefuseUnstorableNumbers(db, QStringLiteral("printpackext"), values);
    const QString code = vw::repack::boxText(values, QStringLiteral("Text(0)"));
    // Should several drugs share a code, the one with the lowest rowid is used.
    const Recordset drug = db.openRecordset(QStringLiteral("SELECT * FROM pharm WHERE dcode = ? ORDER BY rowid LIMIT 1"), {code});
    out.drugFound = !drug.eof();
    // One message for a code the drug list lacks, not one for every column of every row.
    if (!out.drugFound)
        vw::msgBox(QStringLiteral("ไม่พบรหัสยา \"%1\" ในรายการยา สติกเกอร์จะไม่มีคำอธิบายและคำแนะนำของยา").arg(code));
    const QVariant description = out.drugFound ? drug.value(QStringLiteral("ddesc")) : QVariant();
    const QVariant advice = out.drugFound ? drug.value(QStringLiteral("dsuggest")) : QVariant();
    // Must come before GetStickerAmt, which works from this state. The choice stays in the
    // caller's state after the batch and is the current code at the next print.
    state.stickerCode =
        ChooseStickerCode(settings.ownCodeSetting,
                          out.drugFound ? std::optional<QVariant>(drug.value(QStringLiteral("dexpand1"))) : std::nullopt,
                          settings.defaultCode, state.stickerCode);
    out.stickerCode = state.stickerCode;

    // Starts at 0 so that a failed lookup makes SheetCount raise division by zero; that error
    // stays within its step and the sheet count remains 0.
    qint16 stickers = 0;
    vw::step([&] { stickers = vw::sticker_print::GetStickerAmt(state); });
    // Past 16 bits the count would fail and leave the batch empty: refused before anything
    // is written, so the previous batch stays whole.
    bool tooMany = false;
    vw::step([&] {
        try {
            out.sheetCount = SheetCount(vw::repack::boxText(values, QStringLiteral("Text(6)")), stickers);
        } catch (const vw::Error& e) {
            if (e.number() != vw::err::Overflow) throw;
            tooMany = true;
        }
    });
    // Raised outside the step, which would otherwise deal with the error itself and let the refill
    // go ahead. The flag carries the overflow out; other errors are rethrown inside the step.
    if (tooMany) vw::raiseNumbered(vw::err::Overflow, vw::sticker_print::tooManySheetsMessage());

    const QVariantList row = BatchRow(values, description, advice);
    const QStringList& columns = BatchColumns();
    // A text longer than its batch column is cut to it, so a long description never fails the batch.
    out.rowsWritten = vw::sticker_print::RefillBatchTable(db, QStringLiteral("printpackext"), columns, row, out.sheetCount,
                                                          true, progress);
    return out;
}

std::optional<PanelPlace> PlanPanel(const vw::sticker_print::PrintSettings& s, vw::sticker_print::OutputRoad road,
                                    std::optional<double> sheetType, qint16 sheetCount) {
    using vw::sticker_print::OutputRoad;
    // Spaces and case are ignored here, so " y " counts as Y; any other text ends without a panel.
    const QString own = s.ownCodeSetting.trimmed().toUpper();
    const bool without = s.ownCodeSetting.trimmed().isEmpty() || own == QLatin1String("N");
    const bool with = own == QLatin1String("Y");
    if (!without && !with) return std::nullopt;
    PanelPlace p;
    p.chooserShown = with;
    p.countText = FormatNumberText(sheetCount, 0, 0);
    // This road has a fixed place and does not look at the sheet type; left stays unset, so the
    // panel keeps its horizontal position.
    if (road == OutputRoad::PanelWithoutPreview) {
        p.top = 3135;
        p.height = with ? 1900 : 1245;
        return p;
    }
    if (!sheetType) return p;  // no sheet row: the panel stays where it is
    // Type 10 still belongs to this group: with the chooser it gives left 3540, top 1305 and
    // height 1830. Above 10 with the chooser, left is not set and the panel keeps the one it has.
    if (*sheetType <= 10) {
        p.left = 3540;
        p.top = with ? 1305 : 1890;
        p.height = with ? 1830 : 1230;
    } else if (with) {
        p.top = 1230;
        p.height = 1900;
    } else {
        p.left = 2925;
        p.top = 1900;
        p.height = 1229.7;
    }
    return p;
}

// Only an exact "N" gives 0; a blank setting or "n" gives 1.
int ReportDestination(const vw::sticker_print::PrintSettings& s) {
    return s.previewSetting == QLatin1String("N") ? 0 : 1;
}

}  // namespace vw::repack_ext
