#include "drug_list.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"

namespace vw::drug_master {

namespace {

// A write the drug list refuses itself, with its reason already in Thai.
class DrugWriteError : public Error {
public:
    using Error::Error;
};

// Fills the row being added or edited. A text longer than its column is refused before
// anything is written, naming the item, since the engine's own refusal names no column.
void writeColumns(db::Recordset& rs, const DrugBoxes& boxes) {
    const auto& columns = DrugColumns();
    const ColumnValues values = StoredValues(boxes);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [name, value] = values[i];
        const db::Field f = rs.field(name);
        if (f.type() == db::DataType::Text && value.toString().size() > f.size())
            throw DrugWriteError(db::jet::FieldTooSmall,
                                 numberedText(QStringLiteral("บันทึกไม่ได้: %1 ยาวเกิน %2 ตัวอักษร กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่")
                                                  .arg(columns[i].item)
                                                  .arg(f.size()),
                                              db::jet::FieldTooSmall));
    }
    // A number the column would not keep as typed, and a shelf life that is no number of days.
    for (const auto& [name, typed] : {std::pair{"dbott", &boxes.count}, std::pair{"ddefa", &boxes.split},
                                      std::pair{"dexpand2", &boxes.shelfLife}}) {
        const db::Field f = rs.field(QLatin1String(name));
        if (const auto refused = RefusedDrugValue(QLatin1String(name), *typed, f.type(), f.size()))
            throw DrugWriteError(err::InvalidPropertyValue, numberedText(*refused, err::InvalidPropertyValue));
    }
    for (const auto& [name, value] : values) rs.setValue(name, value);
}

}  // namespace

ListSource AllDrugs() { return {QStringLiteral("select * from pharm order by dcode"), {}}; }

ListSource DrugsByPrefix(SearchBy by, const QString& typed) {
    // Both columns are compared without regard to case, so LIKE on them uses their index.
    if (by == SearchBy::Code)
        return {QStringLiteral("select * from pharm where dcode like ?1 escape '\\' order by dcode"),
                {db::likePrefix(typed)}};
    return {QStringLiteral("select * from pharm where dname like ?1 escape '\\' order by dname collate thai"),
            {db::likePrefix(typed)}};
}

std::optional<qint64> FindDrugCode(const db::Database& db, const QString& code, std::optional<qint64> except) {
    const QVariant id =
        except ? db.scalar(QStringLiteral("select rowid from pharm where dcode = ?1 and rowid <> ?2 limit 1"), {code, *except})
               : db.scalar(QStringLiteral("select rowid from pharm where dcode = ?1 limit 1"), {code});
    if (isNull(id)) return std::nullopt;
    return id.toLongLong();
}

void AddDrug(db::Recordset& list, const DrugBoxes& boxes) {
    // The new row stays at the list's end until the list is read again, even when the
    // search that selected the list would not select it.
    list.addNew();
    try {
        writeColumns(list, boxes);
        list.update();
    } catch (...) {
        if (list.editMode() != db::EditMode::None) list.cancelUpdate();
        throw;
    }
}

void SaveDrug(const db::Database& db, qint64 rowId, const DrugBoxes& boxes) {
    db::Recordset rs = db.openRecordset(QStringLiteral("select * from pharm where rowid = ?1"), {rowId});
    if (rs.eof()) throw DrugWriteError(db::jet::RecordDeleted,
                             numberedText(QStringLiteral("บันทึกไม่ได้: ไม่พบยารายการนี้แล้ว อาจถูกลบไปแล้ว กรุณาเลือกยารายการอื่น"),
                                          db::jet::RecordDeleted));
    rs.edit();
    try {
        writeColumns(rs, boxes);
        rs.update();
    } catch (...) {
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        throw;
    }
}

void DeleteDrug(const db::Database& db, qint64 rowId) {
    db.execute(QStringLiteral("delete from pharm where rowid = ?1"), {rowId});
}

QString WriteFailureMessage(const std::exception& e) {
    if (dynamic_cast<const DrugWriteError*>(&e)) return describe(e);
    return QStringLiteral("บันทึกข้อมูลยาไม่ได้: %1").arg(describe(e));
}

}  // namespace vw::drug_master
