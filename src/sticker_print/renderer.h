#pragma once

#include "platform/db/database.h"

#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vw::forms {
class PreviewBox;
class PreviewLabel;
}  // namespace vw::forms
namespace vw::printing {
class PrinterObject;
}

// The sticker renderers: one module, used by every screen that draws stickers, each with a
// RendererState of its own. What differs between the screens is data (HostTraits), not code.
namespace vw::sticker_print {

enum class Host { Repack, RepackExt, DrugForm, LayoutEditor };

// How one drawing screen differs from the others.
struct HostTraits {
    Host host;
    // The custom-grid preview passes over a layout item naming a column the batch lacks.
    bool previewSkipsMissingColumn;
    // The batch the standard-sheet routines read (the custom-grid ones choose by expnum2).
    QString standardBatch;
    // Sticker offsets of a type-2 sheet, in mm.
    std::vector<QPointF> type2Offsets;
    // A ticked two-per-print switch adds a second block of six to a type-3 sheet.
    bool twoPerPrintBlock;
    // The type-1 sticker keeps and gives back the printer's font and position.
    bool keepsPrinterFontOnType1;
    // The standard-sheet preview's own type-2 placements, in mm (printing uses type2Offsets).
    std::vector<QPointF> previewType2Offsets = {{0, 0}, {43, 0}, {0, 24}, {43, 24}};
    // The standard-sheet preview draws sheet type 5 (the layout editor's sheet).
    bool previewDrawsType5 = false;
    // On a type-1 sheet the preview sizes items by PreviewScale, not by 80 twips per mm.
    bool previewType1SizeByScale = false;
    // Every column of an item not in use is loaded too (the editor shows and saves them).
    bool loadsItemsNotInUse = false;
};
const HostTraits& traitsOf(Host host);

// The sheet geometry of a custom grid, in whole mm, and its stickers across and down.
struct SheetGrid {
    qint16 across = 0, down = 0;
    double width = 0, height = 0, top = 0, left = 0, gapAcross = 0, gapDown = 0;  // F05..F10
    // The origin of the sticker in row r and column c (from 1): the gaps shift the whole grid
    // once and are not added between stickers.
    QPointF origin(int row, int column) const {
        return {left + gapAcross + (column - 1) * width, top + gapDown + (row - 1) * height};
    }
};

inline constexpr int kPoolSize = 120;
inline constexpr int kPoolStickers = 6;
inline constexpr int kItems = 20;

// What each drawing screen holds for its renderers.
struct RendererState {
    explicit RendererState(Host h = Host::Repack) : host(h) {}

    Host host;
    // The loaded layout's items: item n at index n - 1; index 20 is never used.
    std::array<QString, 21> ItemSource{};
    std::array<qint16, 21> ItemFieldType{};
    std::array<qint16, 21> ItemType{};
    std::array<qint32, 21> ItemLeft{};
    std::array<qint32, 21> ItemTop{};
    std::array<qint32, 21> ItemWidth{};
    std::array<qint32, 21> ItemLength{};
    std::array<QString, 21> ItemFont{};
    std::array<qint16, 21> ItemFontSize{};
    std::array<QString, 21> ItemFontType{};
    std::array<qint16, 21> ItemUse{};
    std::array<qint32, 31> GapValue{};  // F00..F29 of the chosen code's sheet row

    vw::forms::PreviewBox* preview = nullptr;  // Preview1 (or the editor's PreviewPicture(0))
    qint32 PreviewScale = 80;                  // twips per layout unit, standard preview
    vw::db::Recordset rsLayout;                // rpttable row of the chosen code
    vw::db::Recordset rsGapTable;              // rptgabtable row(s)
    vw::db::Recordset rsConstant1;             // the settings row

    QString stickerCode;     // the text of the screen's code list Combo1
    qint16 TwoPerPrint = 0;  // 1 while two stickers are printed at a time

    // The layout editor's member of the custom-grid preview: its boxes stand for the sheet
    // row, and the item being edited is copied into the arrays before the geometry.
    std::function<std::optional<SheetGrid>()> gridFromControls;
    std::function<void()> beforeGeometry;
    // The layout editor's standard preview: the sheet type is the option set on its page,
    // not the code's sheet row.
    std::function<qint32()> sheetTypeFromControls;

    const HostTraits& traits() const { return traitsOf(host); }
};

// Messages of the renderers.
QString noBatchDataMessage();                    // the empty-batch message, two lines
QString noLayoutMessage(const QString& code);    // a code without a layout row
QString settingsFileName();                      // vantrelw.ini

// Fills the item arrays from the current layout row; items not in use change only ItemUse.
// A recordset without a current row shows one message and changes nothing: false.
bool LoadStickerLayout(RendererState& s, const vw::db::Recordset& rs);
// Hides the 120 labels of the pool.
void HidePreviewLabels(RendererState& s);
// Stickers on one printed sheet of the state's sticker code. Failures reach the caller.
qint16 GetStickerAmt(const RendererState& s);

// Reopens rsLayout and rsGapTable for the state's code and loads the layout. A code without
// a layout row (or a failing query) is shown once: false, and nothing is drawn from it.
bool LoadChosenCode(RendererState& s);
// Whether the chosen code previews as a custom grid (a sheet row with F00 10 or above, Null
// included) or prints as one (F00 11).
bool PreviewsAsGrid(RendererState& s);
bool PrintsAsGrid(RendererState& s);
// The custom grid of the current sheet row.
SheetGrid ReadGrid(const vw::db::Recordset& gap);

// The font of item j (1..20) on a preview label or on the printer.
void ApplyItemFont(vw::forms::PreviewLabel& label, const RendererState& s, int j);
void ApplyItemFont(vw::printing::PrinterObject& printer, const RendererState& s, int j);
// The caption of item j from the batch row; nothing for a kind or format without one.
// A column the row lacks raises error 3265.
std::optional<QString> GetItemCaption(const RendererState& s, int j, const vw::db::Recordset& row);

// The custom-grid preview into the label pool, in mm, from the first batch row.
void DrawSheetPreview(RendererState& s);
// The standard-sheet preview, in twips scaled by PreviewScale.
void DrawStickerPreview(RendererState& s);
// Either preview, as the chosen code's sheet row decides.
void DrawPreview(RendererState& s);

// One custom-grid sheet on the printer, in mm. rs becomes the batch printed from.
void PrintSheet(RendererState& s, vw::printing::PrinterObject& printer, vw::db::Recordset& rs);
// One standard sheet on the printer, in mm.
void PrintStickers(RendererState& s, vw::printing::PrinterObject& printer, vw::db::Recordset& rs);

// Standard sheet offsets in mm for a type (1..5), for the screen and switch; empty when the
// type cannot be drawn.
std::vector<QPointF> StandardOffsets(const RendererState& s, int sheetType);
// The width of the stickers placed at these offsets, in mm: the distance from one to the
// next across (a sheet's stickers are alike), or 85 mm for a sheet of one sticker. A text
// that would run past its sticker's right edge is drawn condensed to end there, on paper
// and in the previews (where a label also shows nothing past its own box).
double StickerWidth(const std::vector<QPointF>& offsetsMm);

// One sticker of a standard sheet in the preview: its number (1..6, the drawing order), its
// offsets in mm from the sheet's corner, and the pool label before its item 1.
struct StickerPlacement {
    int number = 0;
    QPointF offsetMm;
    int labelBase = 0;
    double widthMm = 0;  // how far across its texts may reach from its left edge
};
// The standard-sheet preview's placements of a type on the state's host; empty when the
// preview draws nothing for the type.
std::vector<StickerPlacement> PreviewPlacements(const RendererState& s, int sheetType);
// Twips per mm of the sticker offsets and the item sizes in the standard-sheet preview; the
// item positions count PreviewScale.
inline constexpr int kPreviewTwipsPerMm = 80;
// The standard-sheet preview's labels of one sticker (items 1..20 on labels base+1..base+20).
void DrawPreviewSticker(RendererState& s, const StickerPlacement& p, int sheetType);

// The batch table the custom-grid routines read: printpack for expnum2 0 (or unreadable).
QString GridBatchTable(const RendererState& s);

// Whole-number conversions of the screens: ties to even; Null is error 94, a text that is
// no number error 13, a value out of range error 6.
qint16 toInt16(const QVariant& v);
qint32 toInt32(const QVariant& v);

}  // namespace vw::sticker_print
