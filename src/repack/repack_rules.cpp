/*
 * Holds the rules for repack batches in the table vantrel: the list and search queries, the
 * conversion between a stored row and the texts of the entry boxes, the packs and expiry
 * calculations, and saving and deleting. EntryColumns ties columns to boxes, and both ShowRecord
 * and StoreRecord walk it, so a row is read and written through the same mapping. The checks
 * return a message for the user, or raise it when they run as part of a save. SaveRecord runs them
 * all before it opens its transaction. Apart from constant tables built on first use, nothing is
 * kept between calls.
 */
#include "repack_rules.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/number_format.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/typed_numbers.h"
#include "schema_and_helpers/value_texts.h"
#include "sticker_print/print_command.h"

#include <cmath>

namespace vw::repack {

using namespace Vantrel_Module;
using vw::db::Database;
using vw::db::Recordset;

namespace {

// The list's columns in the statement's order, with the three dates as dd/mm/yyyy beside
// the stored ones.
const QString kListColumns = QStringLiteral(
    "vantrel.dcode, vantrel.dtime, vantrel.dname, vantrel.dunit1, vantrel.dunit2, vantrel.dlotno, "
    "vantrel.dvantrel, vantrel.dvantrelok, vantrel.dproduce, "
    "Right([dproduce],2)+'/'+Mid([dproduce],5,2)+'/'+Left([dproduce],4) AS ddproduce, vantrel.dpack,  "
    "Right([dpack],2)+'/'+Mid([dpack],5,2)+'/'+Left([dpack],4) AS ddpack, vantrel.dexp, "
    "Right([dexp],2)+'/'+Mid([dexp],5,2)+'/'+Left([dexp],4)  AS ddexp, vantrel.dusername, vantrel.dexpand1, "
    "vantrel.dexpand2, vantrel.dexpand3, vantrel.dexpand4, vantrel.dexpand5,vantrel.dexpand6, vantrel.dexpand7, "
    "vantrel.dexpand8, vantrel.dexpand9,vantrel.dexpand10,vantrel.id");

const QString& translatedColumns() {
    static const QString s =
        QStringLiteral("SELECT ") + vw::db::jetToSqlite(kListColumns) + QStringLiteral(" FROM vantrel");
    return s;
}

// The list by pages: the same columns over the table, in id order.
vw::db::PagedQuery listPages(const QString& column = {}, const QString& typed = {}) {
    static const QString columns = vw::db::jetToSqlite(kListColumns);
    // The typed text is passed on as it is, while the statement in RecordSearch binds it through
    // likePrefix.
    return {columns, QStringLiteral("vantrel"), column, typed, {QStringLiteral("id")}};
}

}  // namespace

QString ListSql() {
    static const QString s = translatedColumns() + QStringLiteral(" ORDER BY vantrel.id");
    return s;
}

ListQuery RecordList() { return {ListSql(), {}, listPages()}; }

// Index 2 searches by code, any other index by name. An empty text gives the full list, which also
// keeps rows whose column is Null; a LIKE would drop them. Without a db the breadth of the search
// is not measured and the index stays in use.
ListQuery RecordSearch(int index, const QString& typed, const Database* db) {
    if (typed.isEmpty()) return RecordList();
    const QString column = index == 2 ? QStringLiteral("dcode") : QStringLiteral("dname");
    const QString prefix = vw::db::likePrefix(typed);
    // A prefix on a NOCASE column with an escape runs as a range of its index; counting
    // the range reads the index alone.
    bool broad = false;
    if (db) {
        // The span of ids stands in for a count of the rows; gaps left by deleted records make it
        // too high. SQLite can take a lone min or max from the end of an index, hence the two
        // subselects. On an empty table the result is Null, which reads as 0.
        const qint64 all = db->scalar(QStringLiteral("SELECT (SELECT max(id) FROM vantrel) - (SELECT min(id) FROM vantrel) + 1")).toLongLong();
        // The limit ends the count as soon as the answer is known. With ids 1 to 1000 it stops at
        // 251 hits, and 251 is more than 1000 / 4, so the search is broad; 250 hits are not.
        const qint64 hits = db->scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM vantrel WHERE %1 LIKE ? "
                                                      "ESCAPE '\\' LIMIT ?)").arg(column),
                                       {prefix, all / 4 + 1}).toLongLong();
        broad = all > 0 && hits > all / 4;
    }
    // "+" keeps the index out: the rows come in id order and need no sort.
    return {translatedColumns() + QStringLiteral(" WHERE %1vantrel.%2 LIKE ? ESCAPE '\\' ORDER BY vantrel.id")
                                      .arg(broad ? QStringLiteral("+") : QString(), column),
            {prefix},
            listPages(column, typed)};
}

// Here index 0 is the code, unlike RecordSearch, where it is 2. Column and order are put into the
// statement as text because SQL cannot bind names; both come from the constants below, and the
// typed text is bound.
ListQuery DrugSearch(int index, const QString& typed) {
    const QString order = index == 0 ? QStringLiteral("dcode") : QStringLiteral("dname COLLATE thai");
    const QString column = index == 0 ? QStringLiteral("dcode") : QStringLiteral("dname");
    if (typed.isEmpty()) return {QStringLiteral("SELECT * FROM pharm ORDER BY %1").arg(order), {}};
    return {QStringLiteral("SELECT * FROM pharm WHERE %1 LIKE ? ESCAPE '\\' ORDER BY %2").arg(column, order),
            {vw::db::likePrefix(typed)}};
}

// A box that is not in the map reads the same as an empty one, so StoreRecord writes an empty
// entry for it instead of leaving its column alone.
QString boxText(const EntryValues& values, const QString& box) {
    auto it = values.find(box);
    return it == values.end() ? QString() : it->second;
}

// The one mapping between columns and boxes. A column added here is shown and saved without
// further code. dexpand3 and dexpand10 are in the list query but not here, so a save leaves them
// as they are.
const std::vector<EntryColumn>& EntryColumns() {
    static const std::vector<EntryColumn> c = {
        {"dcode", "Text(0)", ColumnKind::Raw},        {"dtime", "Text(7)", ColumnKind::Raw},
        {"dname", "Text(1)", ColumnKind::Text},       {"dunit1", "Text(2)", ColumnKind::Number},
        {"dunit2", "Text(3)", ColumnKind::Number},    {"dlotno", "Text(4)", ColumnKind::Text},
        {"dvantrel", "Text(5)", ColumnKind::Number},  {"dvantrelok", "Text(6)", ColumnKind::Number},
        {"id", "Text(17)", ColumnKind::Id},           {"dexpand1", "Combo(9)", ColumnKind::Text},
        {"dexpand2", "Text(9)", ColumnKind::Text},    {"dproduce", "Ed(0)", ColumnKind::Date},
        {"dpack", "Ed(1)", ColumnKind::Date},         {"dexp", "Ed(2)", ColumnKind::Date},
        {"dusername", "Text(8)", ColumnKind::Text},   {"dexpand4", "Text(11)", ColumnKind::Text},
        {"dexpand5", "Text(12)", ColumnKind::Text},   {"dexpand6", "Text(13)", ColumnKind::Text},
        {"dexpand7", "Text(14)", ColumnKind::Text},   {"dexpand8", "Text(15)", ColumnKind::Text},
        {"dexpand9", "Text(16)", ColumnKind::Text},
    };
    return c;
}

// Null is an error for Raw and Date, and blank for Text. Numbers are formatted with a last
// argument of 1 for showing; StoredValue passes 0 for the same two decimals when it writes them
// back.
QString ShownText(ColumnKind kind, const QVariant& stored) {
    switch (kind) {
    case ColumnKind::Raw:
        if (vw::isNull(stored)) vw::raiseInvalidUseOfNull();
        return stored.toString();
    case ColumnKind::Text: return NullToBlank(stored).toString();
    case ColumnKind::Number: return FormatNumberText(stored, 2, 1);
    case ColumnKind::Date:
        if (vw::isNull(stored)) vw::raiseInvalidUseOfNull();
        return YmdToDmy(stored.toString());
    case ColumnKind::Id: return FormatNumberText(stored, 0, 0);
    }
    return QString();
}

QVariant StoredValue(ColumnKind kind, const QString& text) {
    switch (kind) {
    case ColumnKind::Raw: return text;
    case ColumnKind::Text: return NullToBlank(text);
    case ColumnKind::Number: return FormatNumberText(text, 2, 0);
    // No check happens here: a date must have passed RefuseImpossibleDates before. An empty box
    // passes that check too, so its prompts are converted and stored like any other text.
    case ColumnKind::Date: return DmyToYmd(text);
    case ColumnKind::Id: return QVariant();
    }
    return QVariant();
}

EntryValues ShowRecord(const Recordset& rs) {
    EntryValues v;
    // Each column is a step of its own, so a Null in dexp costs Ed(2) and not the boxes after it.
    // The right side is evaluated before the map is touched, so a failed column leaves no entry
    // for its box.
    for (const EntryColumn& c : EntryColumns())
        vw::step([&] { v[QString::fromLatin1(c.box)] = ShownText(c.kind, rs.value(QString::fromLatin1(c.column))); });
    return v;
}

// Fixed width with leading zeros, 09:05:07 giving "090507", so that the texts sort in order of
// time.
QString CreationTimeText(const QTime& now) { return now.toString(QStringLiteral("HHmmss")); }

// Fills the row but neither opens nor writes it: the caller calls addNew or edit before and update
// after.
void StoreRecord(Recordset& rs, const EntryValues& values, bool adding, const QTime& now) {
    for (const EntryColumn& c : EntryColumns()) {
        const QString column = QString::fromLatin1(c.column);
        if (c.kind == ColumnKind::Id) continue;
        // The time comes from the clock when a record is added. An edit skips the column whatever
        // Text(7) holds, so the creation time survives.
        if (column == QLatin1String("dtime")) {
            if (adding) rs.setValue(column, CreationTimeText(now));
            continue;
        }
        rs.setValue(column, StoredValue(c.kind, boxText(values, QString::fromLatin1(c.box))));
    }
}

EntryValues ClearedValues() {
    EntryValues v;
    // Text(7) and Text(17), the boxes of dtime and id, get no entry here. A new record does not
    // need them emptied: StoreRecord takes the time from the clock and skips the id.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16}) v[QStringLiteral("Text(%1)").arg(i)] = QString();
    v[QStringLiteral("Combo(9)")] = QString();
    for (int i = 0; i < 3; ++i) v[QStringLiteral("Ed(%1)").arg(i)] = QStringLiteral("__/__/____");
    return v;
}

std::optional<DrugFill> FindDrug(const Database& db, const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    // dcode is NOCASE: "=" ignores case and uses its index; the first row as stored.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM pharm WHERE dcode = ? ORDER BY rowid LIMIT 1"), {code});
    if (rs.eof()) return std::nullopt;
    DrugFill f{NullToBlank(rs.value(QStringLiteral("dname"))).toString(),
               FormatNumberText(rs.value(QStringLiteral("dbott")), 2, 1),
               NullToBlank(rs.value(QStringLiteral("dpack"))).toString(),
               FormatNumberText(rs.value(QStringLiteral("ddefa")), 2, 1),
               vw::forms::formatValue(rs.value(QStringLiteral("dexpand2")), QString())};
    rs.close();
    return f;
}

// Three outcomes: no code gives nullopt, meaning nothing to fill; a known code gives the drug's
// values; an unknown code gives a blank DrugFill, so that values of an earlier drug can be
// overwritten with blanks.
std::optional<DrugFill> TypedCodeFill(const Database& db, const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    return FindDrug(db, code).value_or(DrugFill{});
}

bool DrugExists(const Database& db, const QVariant& code) {
    return !vw::isNull(db.scalar(QStringLiteral("SELECT 1 FROM pharm WHERE dcode = ? LIMIT 1"), {code}));
}

bool IsNumberBox(int index) { return index == 2 || index == 3 || index == 5 || index == 6 || index == 9 || index == 10; }
bool IsGroupedOnLeave(int index) { return index == 2 || index == 3 || index == 5 || index == 6; }
// A text that HeldByNumberTexts turns down comes back exactly as typed, here and in NumberOnLeave,
// so that the user can mend it.
QString NumberOnEnter(const QString& text) { return HeldByNumberTexts(text) ? FormatNumberText(text, 0, 0) : text; }
QString NumberOnLeave(const QString& text) { return HeldByNumberTexts(text) ? FormatNumberText(text, 0, 1) : text; }

// Quantity times count, divided by split: 10, 100 and 20 give 50. A text that is no number reads
// as 0, and the test for values above zero then returns nullopt, which also keeps the division
// away from zero.
std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split) {
    const double q = vw::parseNumberText(FormatNumberText(quantity, 0, 0)).value_or(0);
    const double c = vw::parseNumberText(FormatNumberText(count, 2, 0)).value_or(0);
    const double s = vw::parseNumberText(FormatNumberText(split, 0, 0)).value_or(0);
    if (!(q > 0 && c > 0 && s > 0)) return std::nullopt;
    return FormatNumberText(q * c / s, 0, 0);
}

std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split,
                                     const PacksRule& rule) {
    auto read = [](const QString& t, qint16 d) { return vw::parseNumberText(FormatNumberText(t, d, 0)).value_or(0); };
    const double q = read(quantity, rule.quantityDecimals);
    const double c = read(count, rule.countDecimals);
    const double s = read(split, rule.splitDecimals);
    if (!(q > 0 && c > 0 && s > 0)) return std::nullopt;
    if (!rule.wholePartOfTwoDecimals) return FormatNumberText(q * c / s, 0, 0);
    // The quotient is first brought to two decimals and then cut down to its whole part: 100 * 2 /
    // 3 ends as 66, where the branch above formats the quotient straight to no decimals.
    const double r = vw::parseNumberText(FormatNumberText(q * c / s, 2, 0)).value_or(0);
    return QString::number(static_cast<qint64>(std::floor(r)));
}

// Gives the index of the date box that sets off the expiry calculation, 0 for Ed(0) or 1 for
// Ed(1). Null, text that is no number and other numbers give nullopt, and ComputeExpiry then
// calculates nothing.
std::optional<int> ExpiryTrigger(const QVariant& autocal) {
    const auto n = vw::numericValue(autocal);
    if (!n) return std::nullopt;
    if (*n == 0) return 0;
    if (*n == 1) return 1;
    return std::nullopt;
}

// Reads as far as the text looks like a number and ignores the rest: "12abc" gives 12, "-3.5x"
// gives -3.5, "1,200" gives 1. A sign or point without a digit gives 0.
double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    QString num;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) num += text[i++];
    bool digits = false;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        num += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        num += text[i++];
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            num += text[i++];
            digits = true;
        }
    }
    return digits ? num.toDouble() : 0.0;
}

// Counts on the Christian calendar and adds 543 to the year only for the text: 31 January 2024
// plus 30 days gives 01/03/2567. The caller keeps the year within four digits.
QString ExpiryText(const QDate& start, qint64 days) {
    const QDate e = start.addDays(days);
    return TwoDigitText(static_cast<qint16>(e.day())) + u'/' + TwoDigitText(static_cast<qint16>(e.month())) + u'/' +
           QStringLiteral("%1").arg(e.year() + 543, 4, 10, QChar(u'0'));
}

std::optional<QDate> CalendarDate(const QString& dmyText) {
    // The year is typed in the Buddhist era; its Christian year decides leap days.
    const QString t = dmyText.trimmed();
    bool okDay = false, okMonth = false, okYear = false;
    const int day = t.left(2).toInt(&okDay);
    const int month = t.mid(3, 2).toInt(&okMonth);
    const int year = t.right(4).toInt(&okYear);
    // 29/02/2567 becomes 2024 and is valid, 29/02/2566 becomes 2023 and is not. Building the date
    // before the parse flags are tested does no harm, since QDate turns impossible parts into an
    // invalid date. QDate accepts years before 1, hence the separate year test below.
    const QDate date(year - 543, month, day);
    if (!okDay || !okMonth || !okYear || t.size() != 10 || !date.isValid() || year - 543 < 1) return std::nullopt;
    return date;
}

// nullopt means not refused, which covers an empty box as well as a real date. Callers that need a
// date must still test for the empty case.
std::optional<QString> RefusedDateText(const QString& dmyText) {
    const QString t = dmyText.trimmed();
    if (t.isEmpty() || t == QLatin1String("__/__/____")) return std::nullopt;
    if (CalendarDate(t)) return std::nullopt;
    return QStringLiteral("วันที่ %1 ไม่ใช่วันที่ที่มีจริงหรือใส่ไม่ครบ กรุณาแก้ไข (วว/ดด/ปปปป ปีพุทธศักราช)").arg(t);
}

// Raises for the first refused box in the order given; later boxes are not looked at.
void RefuseImpossibleDates(const EntryValues& values, const std::vector<QString>& dateBoxes) {
    for (const QString& box : dateBoxes)
        if (const auto refused = RefusedDateText(boxText(values, box))) vw::raiseNumbered(vw::err::InvalidPropertyValue, *refused);
}

ExpiryOutcome ComputeExpiry(int index, const QString& dateText, const QString& daysText, const ExpirySettings& settings) {
    ExpiryOutcome out;
    // Whichever box holds it, a date that does not exist is said as the save says it.
    if (const auto refused = RefusedDateText(dateText)) {
        out.kind = ExpiryOutcome::NoSuchDate;
        out.failure = *refused;
        return out;
    }
    const auto trigger = ExpiryTrigger(settings.autocal);
    // Leaving the date box that is not the trigger returns the outcome untouched. The date check
    // above has run by then, so an impossible date is reported from either box.
    if (!trigger || *trigger != index) return out;
    const std::optional<QDate> start = CalendarDate(dateText);
    // Partial and impossible dates have already returned, so an empty box is what remains here.
    if (!start) {
        out.kind = ExpiryOutcome::NeedDate;
        return out;
    }
    const auto fail = [&](const QString& why) {
        out.kind = ExpiryOutcome::Failed;
        out.failure = why;
        return out;
    };
    if (const auto refused = RefusedDayCount(kOwnDaysItem, daysText)) return fail(*refused);
    // A fraction of a day counts as the whole days before it.
    double days = std::trunc(DayCountOf(daysText).value_or(0));
    // An empty day count, a 0 and a fraction such as 0.5 all arrive as 0 and fall back on the
    // settings: the produce days for Ed(0), the pack days for Ed(1). The fallback goes through the
    // same check, since a setting can be as wrong as a typed text.
    if (days == 0) {
        const QVariant fallback = index == 0 ? settings.produce : settings.pack;
        if (vw::isNull(fallback)) return fail(QStringLiteral("ไม่มีจำนวนวันหมดอายุในการตั้งค่า กรุณาตั้งค่าจำนวนวันก่อน"));
        const QString item = (index == 0 ? kProduceDaysItem : kPackDaysItem) + QStringLiteral(" ในการตั้งค่า");
        if (const auto refused = RefusedDayCount(item, fallback)) return fail(*refused);
        days = std::trunc(DayCountOf(fallback).value_or(0));
    }
    // The first test runs before the cast and bounds what addDays receives; the second keeps the
    // Buddhist year within the four digits that ExpiryText writes and CalendarDate reads back.
    if (std::abs(days) > 3650000 || start->addDays(static_cast<qint64>(days)).year() + 543 > 9999)
        return fail(QStringLiteral("จำนวนวันหมดอายุมากเกินไป"));
    out.kind = ExpiryOutcome::Expiry;
    out.text = ExpiryText(*start, static_cast<qint64>(days));
    return out;
}

bool IsBlankCaption(const QVariant& caption) { return NullToBlank(caption).toString().trimmed().isEmpty(); }

CaptionPlan PlanCaptions(const std::function<QVariant(int slot)>& caption) {
    // Each row gives the caption slot, the label, the box beside it and the grid column; -1 or
    // nullptr means none. Slot numbers do not follow box numbers: slot 3 belongs to Text(5), slot
    // 5 to Text(6), and slot 15 sets just the header of column 9.
    static const std::vector<CaptionSlotUse> kSlots = {
        {0, 0, "Text(0)", 0},  {1, 1, "Text(1)", 1},   {2, 2, "Text(2)", 2},  {3, 3, "Text(5)", 5},
        {4, 4, "Text(4)", 4},  {5, 5, "Text(6)", -1},  {6, 6, "Ed(0)", 6},    {7, 7, "Ed(1)", 7},
        {8, 8, "Ed(2)", 8},    {9, 9, "Text(11)", -1}, {10, 10, "Text(12)", -1}, {15, -1, nullptr, 9},
        {19, 13, nullptr, -1}, {20, 14, nullptr, -1},  {21, 15, nullptr, -1}, {22, 16, nullptr, -1},
    };
    return PlanCaptions(kSlots, caption);
}

CaptionPlan PlanCaptions(const std::vector<CaptionSlotUse>& slotUses, const std::function<QVariant(int slot)>& caption) {
    CaptionPlan plan;
    for (const CaptionSlotUse& s : slotUses) {
        const QVariant c = caption(s.slot);
        // A caption of spaces counts as blank: its label gets an empty text and a false flag. The
        // grid header takes the stored text as it is, spaces included.
        const bool blank = IsBlankCaption(c);
        if (s.label >= 0)
            plan.boxes.push_back({s.label, s.box ? QString::fromLatin1(s.box) : QString(),
                                  blank ? QString() : c.toString(), !blank});
        if (s.column >= 0) plan.headers.emplace_back(s.column, NullToBlank(c).toString());
    }
    return plan;
}

QString NumberBoxItem(int index) {
    switch (index) {
    case 2: return QStringLiteral("จำนวน");
    case 3: return QStringLiteral("ต่อหน่วยใหญ่");
    case 5: return QStringLiteral("จำนวนแบ่ง");
    case 6: return QStringLiteral("แบ่งได้");
    default: return QString();
    }
}

// Covers the same four boxes as IsGroupedOnLeave. Other indexes give an empty name, so
// RefusedNumberBox must be called with these four.
QString NumberBoxColumn(int index) {
    switch (index) {
    case 2: return QStringLiteral("dunit1");
    case 3: return QStringLiteral("dunit2");
    case 5: return QStringLiteral("dvantrel");
    case 6: return QStringLiteral("dvantrelok");
    default: return QString();
    }
}

const NumberBoxes& RepackNumbers() {
    static const NumberBoxes n{QStringLiteral("vantrel"), 0, PacksRule{}};
    return n;
}

// Uses the print command's own conversion as the test, so this answer and the printing cannot
// disagree on the limit. An overflow is the answer yes; any other error goes on to the caller.
bool PacksPastOneBatch(const QString& packsText) {
    try {
        vw::sticker_print::SixPerSheetCount(packsText);
    } catch (const vw::Error& e) {
        if (e.number() == vw::err::Overflow) return true;
        throw;
    }
    return false;
}

namespace {

QString boxName(int index) { return QStringLiteral("Text(%1)").arg(index); }

const QString kPastOneBatch = QStringLiteral("มากเกินกว่าที่พิมพ์สติกเกอร์ได้ในครั้งเดียว (ไม่เกิน 32,767 แผ่น) กรุณาแก้ไข");

}  // namespace

std::optional<QString> RefusedNumberBox(const Database& db, const QString& table, int index, const QString& text,
                                        int decimals) {
    // Type and size are read from the table itself, so the check follows the column as it is
    // defined.
    const vw::db::FieldDef f = db.tableDef(table).field(NumberBoxColumn(index));
    if (auto refused = RefusedStoredNumber(NumberBoxItem(index), text, f.type, f.size, decimals)) return refused;
    if (index == 6 && PacksPastOneBatch(text))
        return QStringLiteral("%1 \"%2\": %3").arg(NumberBoxItem(index), text.trimmed(), kPastOneBatch);
    return std::nullopt;
}

// Works in three stages: refuse the typed text, format it, then compute the packs from the three
// factors. A refusal sets the message alone, leaving boxText and packs empty. A message together
// with packs is the warning that the result is too large for one print batch.
NumberBoxLeft LeaveNumberBox(const Database& db, const NumberBoxes& rule, int index, const EntryValues& values) {
    NumberBoxLeft out;
    if (!IsGroupedOnLeave(index)) return out;
    const QString typed = boxText(values, boxName(index));
    if (auto refused = RefusedNumberBox(db, rule.table, index, typed, rule.leaveDecimals)) {
        out.message = *refused;
        return out;
    }
    out.boxText = FormatNumberText(typed, rule.leaveDecimals, 1);
    // Box 6 holds the result, so a count typed there by hand is formatted and not computed over.
    if (index == 6) return out;
    // The calculation works on a copy that holds the new text of the box just left; values still
    // has the text from before formatting.
    EntryValues now = values;
    now[boxName(index)] = *out.boxText;
    const QString q = boxText(now, boxName(2)), c = boxText(now, boxName(3)), s = boxText(now, boxName(5));
    // A box refused when it was left computes nothing until it is mended.
    if (!HeldByNumberTexts(q) || !HeldByNumberTexts(c) || !HeldByNumberTexts(s)) return out;
    // With 4000, 100 and 10 the packs are 40000, past the 32,767 that one batch can print, and the
    // warning names the box that was left as the cause.
    out.packs = PacksObtained(q, c, s, rule.packs);
    // Said once, when the packs become too many; the save refuses them whatever is left since.
    if (out.packs && *out.packs != boxText(values, boxName(6)) && RefusedNumberBox(db, rule.table, 6, *out.packs, 2))
        out.message =
            QStringLiteral("%1 \"%2\": ทำให้จำนวนที่แบ่งได้เป็น %3 ซึ่ง%4")
                .arg(NumberBoxItem(index), typed.trimmed(), FormatNumberText(*out.packs, 0, 1), kPastOneBatch);
    return out;
}

void RefuseUnstorableNumbers(const Database& db, const QString& table, const EntryValues& values) {
    // Checked at two decimals, the same number StoredValue writes, so what is tested is what will
    // be stored.
    for (int index : {2, 3, 5, 6}) {
        const vw::db::FieldDef f = db.tableDef(table).field(NumberBoxColumn(index));
        if (const auto refused =
                RefusedStoredNumber(NumberBoxItem(index), boxText(values, boxName(index)), f.type, f.size, 2))
            vw::raiseNumbered(vw::err::InvalidPropertyValue, *refused);
    }
}

void RefuseUnstorableEntries(const Database& db, const QString& table, const EntryValues& values, bool days) {
    RefuseUnstorableNumbers(db, table, values);
    // Box 6 has passed the column check already; this call adds the limit of one print batch.
    if (const auto refused = RefusedNumberBox(db, table, 6, boxText(values, boxName(6)), 2))
        vw::raiseNumbered(vw::err::InvalidPropertyValue, *refused);
    // Text(9) goes into a text column, so the number checks above do not cover it.
    if (days)
        if (const auto refused = RefusedDayCount(kOwnDaysItem, boxText(values, boxName(9))))
            vw::raiseNumbered(vw::err::InvalidPropertyValue, *refused);
}

const StateRow& StateOf(State state) {
    static const StateRow rows[] = {
        {{1, 5}, false, true},       // browse
        {{3, 4}, true, false},       // add
        {{2, 3, 4, 6}, true, true},  // edit
    };
    // The rows must stay in the order of the State values, because the value is used as the index
    // without a check.
    return rows[static_cast<int>(state)];
}

qint64 SaveRecord(const Database& db, const EntryValues& values, bool adding, std::optional<qint64> pickedId,
                  const QTime& now) {
    // Has to come first: the code below dereferences pickedId whenever it is not adding.
    if (!adding && !pickedId) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    std::vector<QString> dateBoxes;
    for (const EntryColumn& c : EntryColumns())
        if (c.kind == ColumnKind::Date) dateBoxes.push_back(QString::fromLatin1(c.box));
    RefuseImpossibleDates(values, dateBoxes);
    // Both checks run before the transaction begins, so a refused entry has written nothing.
    RefuseUnstorableEntries(db, QStringLiteral("vantrel"), values, true);
    vw::db::Transaction t(db);
    // Adding needs the table's columns but no row, which id -1 is there to give; addNew then
    // starts the new one.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"),
                                    {adding ? QVariant(qint64(-1)) : QVariant(*pickedId)});
    if (adding) {
        rs.addNew();
    } else {
        // The record may have been deleted since it was picked.
        if (rs.eof()) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
        rs.edit();
    }
    StoreRecord(rs, values, adding, now);
    rs.update();
    // last_insert_rowid belongs to the connection and changes with its next insert, so it is read
    // right after the update and before the commit.
    const qint64 id = adding ? db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong() : *pickedId;
    rs.close();
    t.commit();
    return id;
}

void DeleteRecord(const Database& db, qint64 id) {
    vw::db::Transaction t(db);
    // No row deleted means the record was already gone, reported with the same error as a save
    // onto a missing record.
    if (db.execute(QStringLiteral("DELETE FROM vantrel WHERE id = ?"), {id}) == 0)
        vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    t.commit();
}

}  // namespace vw::repack
