/*
 * Reads the caption row as a list with one entry a slot, and turns the unit rows into the names a
 * combo box can offer.
 */
#include "drug_captions.h"

#include "platform/core/number_text.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"

namespace vw::drug_master {

std::optional<std::vector<QString>> ReadDrugCaptions(const db::Database& db) {
    db::Recordset rs = db.openRecordset(
        QStringLiteral("select * from textdescription where code='%1'").arg(QLatin1String(Vantrel_Module::kCaptionRowCode)));
    if (rs.eof()) return std::nullopt;
    std::vector<QString> captions;
    // Entry 0 comes from ExpText11 and entry 7 from ExpText18, so a caller finds a slot at slot
    // minus kFirstDrugSlot.
    for (int slot = kFirstDrugSlot; slot <= kLastDrugSlot; ++slot)
        captions.push_back(
            Vantrel_Module::NullToBlank(rs.field(QStringLiteral("ExpText%1").arg(slot, 2, 10, QLatin1Char('0')))).toString());
    rs.close();
    return captions;
}

db::Recordset OpenUnitRows(const db::Database& db) {
    return db.openRecordset(QStringLiteral("select * from generaltable where exptext0 is not null"));
}

QStringList UnitEntries(db::Recordset& units) {
    QStringList out;
    // Starts at the current row and leaves the recordset at its end, so a second call gives an
    // empty list.
    for (; !units.eof(); units.moveNext()) {
        const QVariant name = units.value(QStringLiteral("exptext0"));
        if (!isNull(name) && !name.toString().trimmed().isEmpty()) out << name.toString();
    }
    return out;
}

}  // namespace vw::drug_master
