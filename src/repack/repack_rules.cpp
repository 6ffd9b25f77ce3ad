#include "repack_rules.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/value_texts.h"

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
    return {columns, QStringLiteral("vantrel"), column, typed, {QStringLiteral("id")}};
}

}  // namespace

QString ListSql() {
    static const QString s = translatedColumns() + QStringLiteral(" ORDER BY vantrel.id");
    return s;
}

ListQuery RecordList() { return {ListSql(), {}, listPages()}; }

ListQuery RecordSearch(int index, const QString& typed, const Database* db) {
    if (typed.isEmpty()) return RecordList();
    const QString column = index == 2 ? QStringLiteral("dcode") : QStringLiteral("dname");
    const QString prefix = vw::db::likePrefix(typed);
    // A prefix on a NOCASE column with an escape runs as a range of its index; counting
    // the range reads the index alone.
    bool broad = false;
    if (db) {
        const qint64 all = db->scalar(QStringLiteral("SELECT (SELECT max(id) FROM vantrel) - (SELECT min(id) FROM vantrel) + 1")).toLongLong();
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

ListQuery DrugSearch(int index, const QString& typed) {
    const QString order = index == 0 ? QStringLiteral("dcode") : QStringLiteral("dname COLLATE thai");
    const QString column = index == 0 ? QStringLiteral("dcode") : QStringLiteral("dname");
    if (typed.isEmpty()) return {QStringLiteral("SELECT * FROM pharm ORDER BY %1").arg(order), {}};
    return {QStringLiteral("SELECT * FROM pharm WHERE %1 LIKE ? ESCAPE '\\' ORDER BY %2").arg(column, order),
            {vw::db::likePrefix(typed)}};
}

QString boxText(const EntryValues& values, const QString& box) {
    auto it = values.find(box);
    return it == values.end() ? QString() : it->second;
}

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
    case ColumnKind::Date: return DmyToYmd(text);
    case ColumnKind::Id: return QVariant();
    }
    return QVariant();
}

EntryValues ShowRecord(const Recordset& rs) {
    EntryValues v;
    for (const EntryColumn& c : EntryColumns())
        vw::step([&] { v[QString::fromLatin1(c.box)] = ShownText(c.kind, rs.value(QString::fromLatin1(c.column))); });
    return v;
}

QString CreationTimeText(const QTime& now) { return now.toString(QStringLiteral("HHmmss")); }

void StoreRecord(Recordset& rs, const EntryValues& values, bool adding, const QTime& now) {
    for (const EntryColumn& c : EntryColumns()) {
        const QString column = QString::fromLatin1(c.column);
        if (c.kind == ColumnKind::Id) continue;
        if (column == QLatin1String("dtime")) {
            if (adding) rs.setValue(column, CreationTimeText(now));
            continue;
        }
        rs.setValue(column, StoredValue(c.kind, boxText(values, QString::fromLatin1(c.box))));
    }
}

EntryValues ClearedValues() {
    EntryValues v;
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
               FormatNumberText(rs.value(QStringLiteral("ddefa")), 2, 1)};
    rs.close();
    return f;
}

bool DrugExists(const Database& db, const QVariant& code) {
    return !vw::isNull(db.scalar(QStringLiteral("SELECT 1 FROM pharm WHERE dcode = ? LIMIT 1"), {code}));
}

bool IsNumberBox(int index) { return index == 2 || index == 3 || index == 5 || index == 6 || index == 9 || index == 10; }
bool IsGroupedOnLeave(int index) { return index == 2 || index == 3 || index == 5 || index == 6; }
QString NumberOnEnter(const QString& text) { return FormatNumberText(text, 0, 0); }
QString NumberOnLeave(const QString& text) { return FormatNumberText(text, 0, 1); }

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
    const double r = vw::parseNumberText(FormatNumberText(q * c / s, 2, 0)).value_or(0);
    return QString::number(static_cast<qint64>(std::floor(r)));
}

std::optional<int> ExpiryTrigger(const QVariant& autocal) {
    const auto n = vw::numericValue(autocal);
    if (!n) return std::nullopt;
    if (*n == 0) return 0;
    if (*n == 1) return 1;
    return std::nullopt;
}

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
    const QDate date(year - 543, month, day);
    if (!okDay || !okMonth || !okYear || t.size() != 10 || !date.isValid() || year - 543 < 1) return std::nullopt;
    return date;
}

std::optional<QString> RefusedDateText(const QString& dmyText) {
    const QString t = dmyText.trimmed();
    if (t.isEmpty() || t == QLatin1String("__/__/____")) return std::nullopt;
    if (CalendarDate(t)) return std::nullopt;
    return QStringLiteral("วันที่ %1 ไม่ใช่วันที่ที่มีจริงหรือใส่ไม่ครบ กรุณาแก้ไข (วว/ดด/ปปปป ปีพุทธศักราช)").arg(t);
}

void RefuseImpossibleDates(const EntryValues& values, const std::vector<QString>& dateBoxes) {
    for (const QString& box : dateBoxes)
        if (const auto refused = RefusedDateText(boxText(values, box))) vw::raise(vw::err::InvalidPropertyValue, *refused);
}

ExpiryOutcome ComputeExpiry(int index, const QString& dateText, const QString& daysText, const ExpirySettings& settings) {
    ExpiryOutcome out;
    const auto trigger = ExpiryTrigger(settings.autocal);
    if (!trigger || *trigger != index) return out;
    if (!(LeadingNumber(DmyToYmd(dateText)) > 0)) {
        out.kind = ExpiryOutcome::NeedDate;
        return out;
    }
    // A fraction of a day counts as the whole days before it.
    double days = std::trunc(LeadingNumber(daysText));
    if (days == 0) {
        const QVariant fallback = index == 0 ? settings.produce : settings.pack;
        const auto n = vw::numericValue(fallback);
        if (!n) {
            out.kind = ExpiryOutcome::Failed;
            out.failure = QStringLiteral("ไม่มีจำนวนวันหมดอายุในการตั้งค่า กรุณาตั้งค่าจำนวนวันก่อน");
            return out;
        }
        days = std::trunc(*n);
    }
    const std::optional<QDate> start = CalendarDate(dateText);
    if (!start) {
        // Not a calendar date (31/02, a month 13, a year typed in part): asked again.
        out.kind = ExpiryOutcome::NeedDate;
        return out;
    }
    if (days < 0) {
        // Counted back, the sticker would show an expiry before the drug was made or packed.
        out.kind = ExpiryOutcome::Failed;
        out.failure = QStringLiteral("จำนวนวันหมดอายุติดลบ กรุณาแก้ไขจำนวนวันหมดอายุของยาหรือในการตั้งค่า");
        return out;
    }
    if (std::abs(days) > 3650000) {
        out.kind = ExpiryOutcome::Failed;
        out.failure = QStringLiteral("จำนวนวันหมดอายุมากเกินไป");
        return out;
    }
    out.kind = ExpiryOutcome::Expiry;
    out.text = ExpiryText(*start, static_cast<qint64>(days));
    if (start->addDays(static_cast<qint64>(days)).year() + 543 > 9999) {
        out.kind = ExpiryOutcome::Failed;
        out.failure = QStringLiteral("จำนวนวันหมดอายุมากเกินไป");
        out.text.clear();
    }
    return out;
}

bool IsBlankCaption(const QVariant& caption) { return NullToBlank(caption).toString().trimmed().isEmpty(); }

CaptionPlan PlanCaptions(const std::function<QVariant(int slot)>& caption) {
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
        const bool blank = IsBlankCaption(c);
        if (s.label >= 0)
            plan.boxes.push_back({s.label, s.box ? QString::fromLatin1(s.box) : QString(),
                                  blank ? QString() : c.toString(), !blank});
        if (s.column >= 0) plan.headers.emplace_back(s.column, NullToBlank(c).toString());
    }
    return plan;
}

qint64 SaveRecord(const Database& db, const EntryValues& values, bool adding, std::optional<qint64> pickedId,
                  const QTime& now) {
    if (!adding && !pickedId) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    std::vector<QString> dateBoxes;
    for (const EntryColumn& c : EntryColumns())
        if (c.kind == ColumnKind::Date) dateBoxes.push_back(QString::fromLatin1(c.box));
    RefuseImpossibleDates(values, dateBoxes);
    vw::db::Transaction t(db);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"),
                                    {adding ? QVariant(qint64(-1)) : QVariant(*pickedId)});
    if (adding) {
        rs.addNew();
    } else {
        if (rs.eof()) vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
        rs.edit();
    }
    StoreRecord(rs, values, adding, now);
    rs.update();
    const qint64 id = adding ? db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong() : *pickedId;
    rs.close();
    t.commit();
    return id;
}

void DeleteRecord(const Database& db, qint64 id) {
    vw::db::Transaction t(db);
    if (db.execute(QStringLiteral("DELETE FROM vantrel WHERE id = ?"), {id}) == 0)
        vw::db::raiseJet(vw::db::jet::NoCurrentRecord);
    t.commit();
}

}  // namespace vw::repack
