#pragma once

#include "drug_row.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariantList>
#include <optional>

// The drug list over table pharm: what the list shows, and the writes of the drug form.
namespace vw::drug_master {

// A record source: a select statement and the values its parameters take.
struct ListSource {
    QString sql;
    QVariantList params;
};

enum class SearchBy { Code, Name };

// Every drug, by code.
ListSource AllDrugs();
// The drugs whose code (or name) begins with the typed text, matched literally and without
// regard to letter case, ordered by the searched column (names in Thai dictionary order).
// An empty text lists every drug that has a value in that column.
ListSource DrugsByPrefix(SearchBy by, const QString& typed);

// The row id of a drug whose code equals the code as the database compares text (without
// regard to letter case), other than the row `except`; nothing when there is none.
std::optional<qint64> FindDrugCode(const db::Database& db, const QString& code,
                                   std::optional<qint64> except = std::nullopt);

// Refusals of a save, each with its message in Thai.
inline const QString kEmptyCodeMessage = QStringLiteral("กรุณาป้อนรหัสยาด้วย");
inline const QString kDuplicateCodeMessage = QStringLiteral("รหัสนี้มีอยู่แลัว ไม่สามารถเพิ่มใหม่ได้");

// Adds the drug as a new row of the list's own recordset, so that the list shows it at its
// end. A refused row is not added and leaves the recordset as it was.
void AddDrug(db::Recordset& list, const DrugBoxes& boxes);
// Writes the boxes into the drug of that row id.
void SaveDrug(const db::Database& db, qint64 rowId, const DrugBoxes& boxes);
// Deletes the drug of that row id; a drug already gone is no failure.
void DeleteDrug(const db::Database& db, qint64 rowId);

// What the form says when a write failed: why, in Thai (a text too long for its column
// names its item), with the database's own description where it gave one.
QString WriteFailureMessage(const std::exception& e);

}  // namespace vw::drug_master
