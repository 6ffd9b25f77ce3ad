#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The pharmacy's own captions of the drug items, and the counting units of the unit box.
namespace vw::drug_master {

// Caption slots of the drug items: 11 code .. 17 advice head the list columns 0 to 6 as
// well; 18, the drug's sticker code, labels its box only.
inline constexpr int kFirstDrugSlot = 11;
inline constexpr int kLastDrugSlot = 18;
inline constexpr int kLastListSlot = 17;
inline int ListColumnOfSlot(int slot) { return slot <= kLastListSlot ? slot - kFirstDrugSlot : -1; }

// The captions of slots 11 to 18, in order, from the first caption row ('02') of
// textdescription: each as stored, a Null or empty one as one blank. Nothing when there is
// no caption row.
std::optional<std::vector<QString>> ReadDrugCaptions(const db::Database& db);

// The rows of every unit (generaltable rows whose exptext0 is not null).
db::Recordset OpenUnitRows(const db::Database& db);
// The unit names from the current row to the last: each as stored, leaving out names that
// are empty or only blanks.
QStringList UnitEntries(db::Recordset& units);

}  // namespace vw::drug_master
