#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The captions of the 25 entry items (textdescription rows "02" and "01"), read the one way
// every screen reads them, and stored the way the caption editor stores them.
namespace vw::settings {

inline constexpr int kSlotCount = 25;
using SlotTexts = std::array<QString, kSlotCount>;

// "ExpText00" .. "ExpText24".
QString SlotField(int slot);

// A caption that is empty once blanks are trimmed from both ends (Null included): its item
// is not used.
bool IsBlankCaption(const QString& caption);

// What the two rows hold. A reader takes the first row of each code.
struct CaptionRows {
    // Row "02": each caption through NullToBlank (Null reads as one blank), untrimmed.
    std::optional<SlotTexts> captions;
    // Row "01": the print-batch column names as stored, untrimmed; empty where Null.
    std::optional<SlotTexts> columnNames;

    bool hasCaptions() const { return captions.has_value(); }
    // The slot's caption; one blank when row "02" is missing.
    QString caption(int slot) const;
    // Whether the slot's item is used: row "02" exists and its caption is not blank.
    bool used(int slot) const;
};
// Raises the database layer's failure when the table cannot be read.
CaptionRows ReadCaptionRows(const vw::db::Database& db);

// The caption editor's boxes when it opens: the stored captions; without row "02", the
// default captions (notes 3 to 8 only for the central dispensing unit's data kind), so that
// a first store never switches every item off.
SlotTexts InitialEditorCaptions(const CaptionRows& rows, qint64 repackDataKind);
// The editor's two resets: the repacking items (slots 0 to 10, and 19 to 24 when the data
// kind is 1) and the drug items (slots 11 to 18).
void ResetPackItemCaptions(SlotTexts& texts, bool withNotes3To8);
void ResetDrugItemCaptions(SlotTexts& texts);

// RepackDataKind (constant1.expnum2 of its first row); nothing when it cannot be read.
std::optional<qint64> ReadRepackDataKind(const vw::db::Database& db);

// Stores the 25 boxes (as typed; an empty box as one blank) in one transaction: into the
// first row "02", or, when there is none, a new row "02" followed by a new row "01" with
// the column names. Raises the database layer's failure; nothing is stored then.
void StoreCaptions(const vw::db::Database& db, const SlotTexts& boxes);

}  // namespace vw::settings
