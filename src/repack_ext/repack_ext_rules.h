#pragma once

#include "repack/repack_rules.h"
#include "settings/caption_slots.h"
#include "sticker_print/print_command.h"

#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

// The rules of the central dispensing unit's repack screen, apart from its window. They
// build on the first repack screen's rules (value conversions, drug lookups, expiry); what
// differs here is data: the table, the boxes and their caption slots, the list orders, the
// packs rounding and the print batch.
namespace vw::repack_ext {

using vw::repack::ColumnKind;
using vw::repack::EntryValues;
using vw::repack::ListQuery;

// ---- the record list ----

// Every record by packing date, then creation time.
QString ListSql();
ListQuery RecordList();
// The list search: index 2 by drug code, 3 by drug name, the typed text a literal prefix;
// the rows by manufacture date, then creation time. An empty text gives every record in
// that order.
ListQuery RecordSearch(int index, const QString& typed);
// The lookup panel's drug search (index 0 by code, 1 by name), as on the first screen.
inline ListQuery DrugSearch(int index, const QString& typed) { return vw::repack::DrugSearch(index, typed); }

// ---- entry boxes ----

struct ExtEntryColumn {
    const char* column;
    const char* box;
    ColumnKind kind;
    int slot;  // the caption slot that switches the box on; -1: always in use
};
// In the order a record is shown.
const std::vector<ExtEntryColumn>& ExtEntryColumns();

// Whether a slot's item is in use: without a caption row every item is.
using SlotInUse = std::function<bool(int slot)>;
SlotInUse InUseFrom(const vw::settings::CaptionRows& rows);
bool AllInUse(int);

// The boxes' texts of the record rs stands on; an item out of use shows empty ("__/__/____"
// for a date). A column that cannot be shown is reported and left out, so that its box
// keeps what it held.
EntryValues ShowRecord(const vw::db::Recordset& rs, const SlotInUse& inUse);
// What ClearEntryFields leaves: every entry box but the creation time.
EntryValues ClearedValues();
// Writes the boxes into the row rs has open. Adding: every column, the creation time from
// now. Editing: the creation time stays, and so do the columns of items out of use.
void StoreRecord(vw::db::Recordset& rs, const EntryValues& values, bool adding, const QTime& now,
                 const SlotInUse& inUse);
// Adds a record, or rewrites the one of that row id, in one transaction. Returns its row
// id. A picked record that is gone raises 3021. A date that does not exist, a number its
// column cannot store exactly or packs past one print batch are refused before any write.
qint64 SaveRecord(const vw::db::Database& db, const EntryValues& values, bool adding, std::optional<qint64> rowId,
                  const QTime& now, const SlotInUse& inUse);
void DeleteRecord(const vw::db::Database& db, qint64 rowId);

// ---- captions ----

// Slots 00 to 10 and 19 to 24 switch boxes and name labels; 00 to 08 but 03, and 15, give
// the list's headers (slot 05 heads the split-size column).
const std::vector<vw::repack::CaptionSlotUse>& ExtCaptionSlots();
vw::repack::CaptionPlan PlanCaptions(const vw::settings::CaptionRows& rows);

// ---- quantities ----

// The packs box: q x c / s, each read with two decimals, its whole part after two decimals.
std::optional<QString> PacksObtained(const QString& quantity, const QString& count, const QString& split);
// The number boxes of this screen: vantrelext, two decimals once left, the packs as above.
const vw::repack::NumberBoxes& ExtNumbers();
// The expiry from the settings' day counts (the screen has no days box of its own).
vw::repack::ExpiryOutcome ComputeExpiry(int index, const QString& dateText, const vw::repack::ExpirySettings& s);

// ---- toolbar states: those of the first screen ----

using vw::repack::State;
using vw::repack::StateOf;
using vw::repack::StateRow;

// ---- the print batch ----

// The sticker code of a print: with exptext3 exactly "Y", the drug's own code when it is not
// blank, else the default; any other setting keeps the current code. No drug row keeps it.
QString ChooseStickerCode(const QString& ownCodeSetting, const std::optional<QVariant>& drugOwnCode,
                          const QString& defaultCode, const QString& current);
// Sheets = packs / stickers per sheet + 1, to the nearest whole number (a half to even).
// 0 stickers raises error 11; more than 32767 sheets error 6.
qint16 SheetCount(const QString& packsText, qint16 stickersPerSheet);

// The columns every batch row gets, in the order they are written, and the row itself from
// the boxes and the drug's description and advice.
const QStringList& BatchColumns();
QVariantList BatchRow(const EntryValues& values, const QVariant& description, const QVariant& advice);

struct ExtBatch {
    qint16 sheetCount = 0;
    QString stickerCode;
    int rowsWritten = 0;
    bool drugFound = false;
};
// Empties printpackext and writes one row per sheet from the boxes, in one transaction: a
// failure leaves the previous batch whole. The state's sticker code is chosen first; its
// stickers per sheet give the count. A text longer than its column is cut to it; a number
// the batch cannot hold as typed is refused before anything is written.
ExtBatch BuildPrintBatch(vw::sticker_print::RendererState& state, const EntryValues& values,
                         const vw::sticker_print::PrintSettings& settings, const std::function<void(int)>& progress = {});

// Where the print panel goes, in twips; unset values stay as they are.
struct PanelPlace {
    bool chooserShown = false;
    std::optional<double> left, top, height;
    QString countText;
};
// sheetType: the code's F00, none without a sheet row. Nothing when exptext3 is neither
// blank nor Y or N in either case: no panel opens.
std::optional<PanelPlace> PlanPanel(const vw::sticker_print::PrintSettings& s, vw::sticker_print::OutputRoad road,
                                    std::optional<double> sheetType, qint16 sheetCount);
// Report destination of print method 1: a window for "N", else the printer.
int ReportDestination(const vw::sticker_print::PrintSettings& s);

}  // namespace vw::repack_ext
