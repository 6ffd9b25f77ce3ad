#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

// A drug row of table pharm and the entry boxes of the drug form that edit it.
namespace vw::drug_master {

// The texts of the drug form's entry boxes.
struct DrugBoxes {
    QString code;         // Text(0), dcode
    QString name;         // Text(1), dname
    QString count;        // Text(2), dbott: counting units in one large unit
    QString split;        // Text(3), ddefa: counting units in one pack
    QString unit;         // Combo(4), dpack: the counting unit
    QString description;  // Text(5), ddesc
    QString advice;       // Text(6), dsuggest
    QString stickerCode;  // Combo1, dexpand1: the drug's own sticker layout
    QString shelfLife;    // Text(4), dexpand2: days; 0 means the drug has none of its own

    bool operator==(const DrugBoxes&) const = default;
};

// One column of a drug row with the entry item that edits it.
struct DrugColumn {
    const char* name;  // "dcode"
    QString item;      // the item as a message names it: "รหัส"
};
// The nine columns in the order a save writes them.
const std::vector<DrugColumn>& DrugColumns();

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// What a save writes, column by column in DrugColumns() order: the code exactly as typed;
// names and texts with an empty text as one blank; counts as "0.00" number text, "0" when
// the box holds no number; the shelf life as a whole number text, "0" when not a number.
ColumnValues StoredValues(const DrugBoxes& boxes);

// What the boxes show of a row: the code as stored (Null: empty); texts with Null or an
// empty text as one blank; counts grouped ("1,234.50"), empty when Null or not a number;
// the shelf life as a whole number ("0" when Null or not a number). A column that cannot
// be read is reported and shows as the empty value of its kind.
DrugBoxes ShownBoxes(const db::Recordset& row);

// What a count box shows once left: grouped with two decimals, empty when not a number.
QString CountBoxText(const QString& typed);

// The refusal, naming its item, of what a box holds for its column of that type and size:
// a count or split size (dbott, ddefa) the column cannot store exactly as two decimals, a
// shelf life (dexpand2) that is no number or below 0. None for what can be stored, and for
// the other columns.
std::optional<QString> RefusedDrugValue(const QString& column, const QString& typed, db::DataType type, int size);

// Leaving a count box: Text(2) for dbott, Text(3) for ddefa.
struct CountLeft {
    QString message;              // shown when not empty; the box then keeps what was typed
    std::optional<QString> text;  // the box's new text
};
CountLeft LeaveCountBox(const db::Database& db, int index, const QString& typed);

}  // namespace vw::drug_master
