#pragma once

#include "platform/db/field_types.h"

#include <QString>
#include <vector>

// The fixed values that sticker layouts, sheet setups, captions and units are read with.
namespace Vantrel_Module {

// ---- the settings row (constant1) ----
// The one row of settings is the first that this select returns; its columns are read by
// these names only.

inline constexpr QLatin1StringView kSettingsRowSql{"select * from constant1"};
inline constexpr QLatin1StringView kPrintMethodColumn{"expnum1"};          // PrintMethod
inline constexpr QLatin1StringView kRepackDataKindColumn{"expnum2"};       // RepackDataKind: 0 the normal repack
inline constexpr QLatin1StringView kPreviewTwipsColumn{"expnum3"};         // twips per unit of the sheet preview
inline constexpr QLatin1StringView kLoginOffColumn{"expnum4"};             // 1: the login is switched off
inline constexpr QLatin1StringView kQuestionAskedColumn{"expnum5"};        // 1: the shortcut question was asked
inline constexpr QLatin1StringView kDefaultStickerCodeColumn{"exptext2"};  // the default sticker code
inline constexpr QLatin1StringView kDrugStickerCodeColumn{"exptext3"};     // "Y": a drug's own sticker code

// ---- sticker layouts (rpttable) ----

inline constexpr int kStickerItemCount = 20;

// The eleven columns of one sticker item, in their order, with the layout editor's label.
struct StickerItemColumn {
    QString suffix;  // "" for the item's text itself, else "_TYPE", "_LEFT" ...
    vw::db::DataType type;
    int size;  // text length; 0 for numbers
    QString editorLabel;
};
const std::vector<StickerItemColumn>& StickerItemColumns();
// "F" + n + suffix: F1, F1_TYPE, ... F20_USE.
QString StickerItemColumnName(int item, const StickerItemColumn& column);

// ItemKind: what an item's text is.
inline constexpr qint16 kItemKindColumn = 1;  // a print-batch column name
inline constexpr qint16 kItemKindText = 2;    // a literal text

struct CodeCaption {
    qint16 code;
    QString caption;
};
// The item kinds with the editor's captions, in the editor's order.
const std::vector<CodeCaption>& ItemKinds();
// ItemFormat 1 to 10 with the editor's captions; the value is the place in the list from 1.
const std::vector<CodeCaption>& ItemFormats();

// ---- sheet setups (RptGabTable.F00) ----

inline constexpr qint16 kCustomSheetType = 11;  // a grid of F03 x F04 stickers
inline constexpr qint16 kDefaultSheetType = 3;  // 0 and a code without a sheet row count as this
inline constexpr int kDefaultStickersPerSheet = 6;

struct SheetTypeInfo {
    qint16 type;
    int stickers;     // stickers on one sheet
    QString caption;  // the layout editor's caption of the choice
};
// The standard sheets 1 to 5.
const std::vector<SheetTypeInfo>& StandardSheetTypes();

// ---- entry captions (TextDescription) ----

inline constexpr char kCaptionRowCode[] = "02";     // ExpTextnn: the caption of slot nn
inline constexpr char kColumnNameRowCode[] = "01";  // ExpTextnn: the batch column of slot nn
inline constexpr int kCaptionSlotCount = 25;        // slots 00 to 24

struct CaptionSlot {
    int slot;
    QString defaultCaption;
    QString columnName;  // in row "01"; empty where the slot has none (the row holds Null)
};
// Slots 00 to 24 in order.
const std::vector<CaptionSlot>& CaptionSlots();

// ---- units (GeneralTable.ExpText0) ----

// The units an empty unit table receives at start-up, in this order.
const std::vector<QString>& DefaultUnits();

}  // namespace Vantrel_Module
