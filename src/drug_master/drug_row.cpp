/*
 * Translates between a stored drug row and the texts of the entry boxes. ShownBoxes formats a row
 * for display and StoredValues formats the boxes for writing, with the same decimals but different
 * grouping. RefusedDrugValue judges a typed number against its column; LeaveCountBox calls it when
 * a box is left, and the save path calls it again before writing.
 */
#include "drug_row.h"

#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/db/database.h"
#include "schema_and_helpers/typed_numbers.h"
#include "schema_and_helpers/value_texts.h"

#include <optional>

namespace vw::drug_master {

using Vantrel_Module::FormatNumberText;
using Vantrel_Module::NullToBlank;

const std::vector<DrugColumn>& DrugColumns() {
    // The order must match StoredValues: the save takes the item name for value i from entry i
    // here, so moving a row in one list alone would make a too-long message name the wrong item.
    static const std::vector<DrugColumn> c = {
        {"dcode", QStringLiteral("รหัส")},
        {"dname", QStringLiteral("ชื่อยา/เวชภัณฑ์")},
        {"dbott", QStringLiteral("จำนวนต่อหน่วยใหญ่")},
        {"ddefa", QStringLiteral("จำนวนแบ่งบรรจุ")},
        {"dpack", QStringLiteral("หน่วยนับ")},
        {"ddesc", QStringLiteral("คำอธิบาย")},
        {"dsuggest", QStringLiteral("คำแนะนำ")},
        {"dexpand1", QStringLiteral("รหัสสติกเกอร์วานเทรล")},
        {"dexpand2", Vantrel_Module::kOwnDaysItem},
    };
    return c;
}

ColumnValues StoredValues(const DrugBoxes& b) {
    const auto text = [](const QString& s) { return NullToBlank(s); };
    // Counts are written without grouping: 1234.5 is stored as 1234.50, while the boxes show
    // 1,234.50.
    const auto count = [](const QString& s) { return QVariant(FormatNumberText(s, 2, 0)); };
    return {
        {QStringLiteral("dcode"), b.code},
        {QStringLiteral("dname"), text(b.name)},
        {QStringLiteral("dbott"), count(b.count)},
        {QStringLiteral("ddefa"), count(b.split)},
        {QStringLiteral("dpack"), text(b.unit)},
        {QStringLiteral("ddesc"), text(b.description)},
        {QStringLiteral("dsuggest"), text(b.advice)},
        {QStringLiteral("dexpand1"), text(b.stickerCode)},
        {QStringLiteral("dexpand2"), FormatNumberText(b.shelfLife, 0, 0)},
    };
}

namespace {
// A column of the current row; a column that cannot be read is reported and gives nothing.
std::optional<QVariant> read(const db::Recordset& row, const char* column) {
    QVariant v;
    // A failed read gives nothing, so the other columns of the row are still shown.
    if (!step([&] { v = row.value(QLatin1String(column)); })) return std::nullopt;
    return v;
}
}  // namespace

DrugBoxes ShownBoxes(const db::Recordset& row) {
    const auto text = [&](const char* c) { return NullToBlank(read(row, c).value_or(QVariant())).toString(); };
    const auto number = [&](const char* c, qint16 decimals, qint16 grouped) {
        const auto v = read(row, c);
        return v ? FormatNumberText(*v, decimals, grouped) : QString();
    };
    DrugBoxes b;
    const auto code = read(row, "dcode");
    // Unlike the other texts, a Null code is not turned into a blank, because a save refuses an
    // empty code but accepts a blank one.
    b.code = code && !isNull(*code) ? code->toString() : QString();
    b.name = text("dname");
    b.count = number("dbott", 2, 1);
    b.split = number("ddefa", 2, 1);
    b.unit = text("dpack");
    b.description = text("ddesc");
    b.advice = text("dsuggest");
    b.stickerCode = text("dexpand1");
    b.shelfLife = number("dexpand2", 0, 0);
    return b;
}

QString CountBoxText(const QString& typed) { return FormatNumberText(typed, 2, 1); }

std::optional<QString> RefusedDrugValue(const QString& column, const QString& typed, db::DataType type, int size) {
    QString item;
    for (const DrugColumn& c : DrugColumns())
        if (column == QLatin1String(c.name)) item = c.item;
    if (column == QLatin1String("dbott") || column == QLatin1String("ddefa"))
        return Vantrel_Module::RefusedStoredNumber(item, typed, type, size, 2);
    if (column == QLatin1String("dexpand2")) return Vantrel_Module::RefusedDayCount(item, typed);
    return std::nullopt;
}

CountLeft LeaveCountBox(const db::Database& db, int index, const QString& typed) {
    const QString column = index == 2 ? QStringLiteral("dbott") : QStringLiteral("ddefa");
    // Type and size come from the table definition, so the check works while a new drug has no row
    // yet.
    const db::FieldDef f = db.tableDef(QStringLiteral("pharm")).field(column);
    // A refusal carries no new text, which tells the form to leave the typed value in the box.
    if (auto refused = RefusedDrugValue(column, typed, f.type, f.size)) return {*refused, std::nullopt};
    return {QString(), CountBoxText(typed)};
}

}  // namespace vw::drug_master
