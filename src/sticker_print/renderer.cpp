/*
 * Turns a sticker code into a drawn sticker sheet, on the preview labels or on the printer.
 * LoadChosenCode comes first: it opens the layout and sheet rows and fills the Item arrays of
 * RendererState, which the drawing routines then read. The sheet type decides between a grid
 * computed from the sheet row and fixed offsets for the standard types. Both roads add an item's
 * position to its sticker's origin and get the text from GetItemCaption. Previews read the batch
 * through SharedRecordset, while printing uses a recordset handed in by the caller. Items are
 * numbered from 1, but their arrays start at 0.
 */
#include "renderer.h"

#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/db/jet_errors.h"
#include "platform/forms/preview_box.h"
#include "platform/printing/printer_object.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace vw::sticker_print {

using vw::db::Recordset;
using namespace Vantrel_Module;

const HostTraits& traitsOf(Host host) {
    static const std::vector<QPointF> narrowType2 = {{0, 0}, {43, 0}, {0, 26}, {43, 26}};
    static const std::vector<QPointF> wideType2 = {{0, 0}, {50, 0}, {0, 24}, {50, 24}};
    static const std::vector<QPointF> extPreviewType2 = {{0, 0}, {48, 0}, {0, 22}, {48, 22}};
    // Indexed by the enum value, so the rows must stand in the order of the Host enumerators.
    // Fields left out at the end of a row take their defaults, and the table is static so that the
    // returned reference stays valid.
    static const HostTraits table[] = {
        // host, preview skips a missing column, standard batch, type-2 offsets, second
        // type-3 block, printer font kept around a type-1 sticker
        {Host::Repack, true, QStringLiteral("printpack"), narrowType2, true, false},
        // (then the preview's own type-2 placements, type 5, type-1 sizes by PreviewScale)
        {Host::RepackExt, false, QStringLiteral("printpackext"), wideType2, false, true, extPreviewType2},
        // The drug form builds no batch: it shows the one of the data kind in use.
        {Host::DrugForm, true, QString(), narrowType2, false, false},
        // The editor's standard preview reads the batch that expnum2 chooses.
        {Host::LayoutEditor, true, QString(), narrowType2, false, false, narrowType2, true, true, true},
    };
    return table[static_cast<int>(host)];
}

QString noBatchDataMessage() {
    return QStringLiteral("ไม่มีข้อมูลในการ previewpicture") + QChar(u'\n') + QChar(u'\r') +
           QStringLiteral("กรุณาไปที่หน้าพิมพ์สติกเกอร์และสั่งพิมพ์เพื่อสร้างข้อมูลก่อน");
}

QString noLayoutMessage(const QString& code) {
    return QStringLiteral("ไม่พบรูปแบบสติกเกอร์รหัส \"%1\" กรุณาเลือกรหัสสติกเกอร์ที่มีอยู่").arg(code.trimmed());
}

QString settingsFileName() { return QStringLiteral("vantrelw.ini"); }

namespace {

// Rounds before the range test: for a 16-bit target 32767.4 becomes 32767 and passes, while
// 32767.5 becomes 32768 and overflows. Halves go to the even side, so 2.5 gives 2. Null, text that
// is no number and a number out of range each raise an error of their own.
double wholeNumber(const QVariant& v, qint64 low, qint64 high) {
    if (vw::isNull(v)) vw::raiseInvalidUseOfNull();
    const std::optional<double> n = vw::numericValue(v);
    if (!n) vw::raiseTypeMismatch();
    const double r = vw::roundHalfEven(*n);
    if (!std::isfinite(r) || r < static_cast<double>(low) || r > static_cast<double>(high)) vw::raiseOverflow();
    return r;
}

QString itemColumn(int n, const char* suffix) {
    // A layout is read again before every sheet: its 220 names are made once.
    static const char* const suffixes[] = {"",      "_TYPE",     "_LEFT", "_TOP",      "_WIDTH",    "_LENGTH",
                                           "_FONT", "_FONTSIZE", "_USE",  "_FONTTYPE", "_FIELDTYPE"};
    static const auto names = [] {
        // One row more than there are items, so that item n sits at index n; row 0 stays blank.
        std::array<std::array<QString, std::size(suffixes)>, kItems + 1> out;
        for (int m = 1; m <= kItems; ++m)
            for (size_t k = 0; k < std::size(suffixes); ++k)
                out[m][k] = QStringLiteral("F%1%2").arg(m).arg(QLatin1String(suffixes[k]));
        return out;
    }();
    if (n >= 1 && n <= kItems)
        for (size_t k = 0; k < std::size(suffixes); ++k)
            if (std::strcmp(suffix, suffixes[k]) == 0) return names[n][k];
    // Reached for an item number or suffix outside the table; the name is then built on the spot.
    return QStringLiteral("F%1%2").arg(n).arg(QLatin1String(suffix));
}

// A number field as the renderers read it: its whole-number text, taken back as a number.
double fieldNumber(const Recordset& rs, const QString& name) {
    // A text that does not parse counts as 0 instead of raising an error.
    return vw::parseNumberText(FormatNumberText(rs.value(name), 0, 0)).value_or(0.0);
}

// The caption step of a renderer: a column the batch lacks is passed over where the
// screen's preview does so; every other failure is shown.
template <typename Apply>
void captionStep(const RendererState& s, int j, const Recordset& row, bool skipMissingColumn, Apply apply) {
    try {
        // No caption means apply is not called, so a preview label keeps the text it had. The try
        // also covers apply, so a failure while setting or printing the text is reported here too.
        if (const std::optional<QString> c = GetItemCaption(s, j, row)) apply(*c);
    } catch (const vw::Error& e) {
        if (!(skipMissingColumn && e.number() == vw::db::jet::ItemNotFound)) reportFailure(e);
    } catch (const std::exception& e) {
        reportFailure(e);
    }
}

// isSet comes first so that a recordset that was never opened is not asked for its position.
bool hasCurrentRow(const Recordset& rs) { return rs.isSet() && !rs.bof() && !rs.eof(); }

vw::db::Database database() { return SharedDatabase; }

// Opens the first batch row only: the printing routines read no other, and reading the
// whole keyset for every sheet would make a run's cost grow with its length.
Recordset openFirstBatchRow(const QString& table) {
    // A table name cannot be a bound parameter, so it is quoted into the statement.
    return database().openRecordset(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(vw::db::quoteIdentifier(table)));
}

// The items of one sticker; `right` is the sticker's right edge on the paper, in mm.
void printItems(RendererState& s, vw::printing::PrinterObject& printer, const Recordset& row, QPointF origin,
                double right) {
    // The item's place is its layout position plus the sticker origin: an item at 5, 3 on the
    // sticker at 43, 16 prints at 48, 19. The item's width and length play no part on paper; the
    // sticker's right edge is the limit given to printWithin.
    for (int j = 1; j <= kItems; ++j) {
        if (s.ItemUse[j - 1] != 1) continue;
        vw::step([&] { ApplyItemFont(printer, s, j); });
        vw::step([&] {
            printer.setCurrentX(static_cast<float>(s.ItemLeft[j - 1] + origin.x()));
            printer.setCurrentY(static_cast<float>(s.ItemTop[j - 1] + origin.y()));
        });
        // On paper a missing column is reported for every host; only the previews may pass over
        // it.
        captionStep(s, j, row, false, [&](const QString& c) { printer.printWithin(c, static_cast<float>(right)); });
    }
}

}  // namespace

// The cast is reached after the range check, so 40000 raises an overflow instead of wrapping to a
// negative number.
qint16 toInt16(const QVariant& v) {
    return static_cast<qint16>(wholeNumber(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
qint32 toInt32(const QVariant& v) {
    return static_cast<qint32>(wholeNumber(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Fills the Item arrays from the current row and returns false only when there is no such row.
// Each field has its own step: a value that cannot be converted leaves its array element as it
// was, and true is still returned.
bool LoadStickerLayout(RendererState& s, const Recordset& rs) {
    const bool current = vw::stepValue([&] { return hasCurrentRow(rs); }, false);
    if (!current) {
        vw::msgBox(noLayoutMessage(s.stickerCode));
        return false;
    }
    for (int n = 1; n <= kItems; ++n) {
        const int i = n - 1;
        const QString use = itemColumn(n, "_USE");
        const bool inUse = vw::stepTest([&] { return rs.value(use).toString() == QLatin1String("1"); });
        // For an item not in use the old values normally stay in the arrays. That does no harm
        // while the drawing code skips items whose ItemUse is not 1, so any new reader must test
        // ItemUse too.
        if (inUse || s.traits().loadsItemsNotInUse) {
            vw::step([&] { s.ItemSource[i] = NullToBlank(rs.value(itemColumn(n, ""))).toString(); });
            vw::step([&] { s.ItemFieldType[i] = toInt16(rs.value(itemColumn(n, "_FIELDTYPE"))); });
            vw::step([&] { s.ItemType[i] = toInt16(rs.value(itemColumn(n, "_TYPE"))); });
            vw::step([&] { s.ItemLeft[i] = toInt32(rs.value(itemColumn(n, "_LEFT"))); });
            vw::step([&] { s.ItemTop[i] = toInt32(rs.value(itemColumn(n, "_TOP"))); });
            vw::step([&] { s.ItemWidth[i] = toInt32(rs.value(itemColumn(n, "_WIDTH"))); });
            vw::step([&] { s.ItemLength[i] = toInt32(rs.value(itemColumn(n, "_LENGTH"))); });
            vw::step([&] { s.ItemFont[i] = NullToBlank(rs.value(itemColumn(n, "_FONT"))).toString(); });
            vw::step([&] { s.ItemFontSize[i] = toInt16(rs.value(itemColumn(n, "_FONTSIZE"))); });
            vw::step([&] { s.ItemFontType[i] = NullToBlank(rs.value(itemColumn(n, "_FONTTYPE"))).toString(); });
        }
        // Read for every item, also those skipped above; otherwise an item of the previous code
        // would stay switched on.
        vw::step([&] { s.ItemUse[i] = toInt16(rs.value(use)); });
    }
    return true;
}

void HidePreviewLabels(RendererState& s) {
    // A state without a preview is allowed, which lets the print routines call this freely.
    if (!s.preview) return;
    for (int i = 1; i <= kPoolSize; ++i) vw::step([&] { s.preview->label(i)->setVisible(false); });
}

// Failures go to the caller here, as nothing is wrapped in a step. A missing row, an F00 that is
// no number and an unlisted type all give the default count.
qint16 GetStickerAmt(const RendererState& s) {
    const Recordset rs = database().openRecordset(
        QStringLiteral("SELECT * FROM rptgabtable WHERE rptcode = ?"), {s.stickerCode});
    if (rs.bof() && rs.eof()) return kDefaultStickersPerSheet;
    const std::optional<double> type = vw::numericValue(rs.value(QStringLiteral("F00")));
    if (!type) return kDefaultStickersPerSheet;
    for (const SheetTypeInfo& t : StandardSheetTypes())
        if (*type == t.type) return static_cast<qint16>(t.stickers);
    if (*type == kCustomSheetType) {
        const QVariant across = rs.value(QStringLiteral("F03"));
        const QVariant down = rs.value(QStringLiteral("F04"));
        // A custom sheet gets no default: a Null count raises. Otherwise 3 across and 4 down give
        // 12, and 200 by 200 raises an overflow, as 40000 does not fit 16 bits.
        if (vw::isNull(across) || vw::isNull(down)) vw::raiseInvalidUseOfNull();
        return toInt16(vw::numericValue(across).value_or(0) * vw::numericValue(down).value_or(0));
    }
    return kDefaultStickersPerSheet;
}

bool LoadChosenCode(RendererState& s) {
    const vw::db::Database db = database();
    const QVariantList code{s.stickerCode};
    // Both recordsets stay open in the state, because the grid tests, ReadGrid and readSheetType
    // read rsGapTable later. They are opened together so that layout and sheet belong to the same
    // code.
    bool opened = vw::step([&] {
        s.rsLayout = db.openRecordset(QStringLiteral("SELECT * FROM rpttable WHERE rptcode = ?"), code);
        s.rsGapTable = db.openRecordset(QStringLiteral("SELECT * FROM rptgabtable WHERE rptcode = ?"), code);
    });
    if (!opened) return false;
    // Only the layout row is required. A code without a sheet row is accepted and treated as the
    // default sheet type.
    if (!hasCurrentRow(s.rsLayout)) {
        vw::msgBox(noLayoutMessage(s.stickerCode));
        return false;
    }
    return LoadStickerLayout(s, s.rsLayout);
}

bool PreviewsAsGrid(RendererState& s) {
    bool grid = false;
    vw::step([&] {
        if (!hasCurrentRow(s.rsGapTable)) return;
        const QVariant f00 = s.rsGapTable.value(QStringLiteral("F00"));
        // Wider than PrintsAsGrid: Null and anything from 10 up go to the grid preview, while
        // printing takes the grid road for kCustomSheetType alone. The two tests are not
        // interchangeable.
        grid = vw::isNull(f00) || vw::numericValue(f00).value_or(0) >= 10;
    });
    return grid;
}

bool PrintsAsGrid(RendererState& s) {
    return vw::stepTest([&] {
        // An F00 that is no number gives an empty optional, which never equals the constant, so it
        // prints as a standard sheet.
        return hasCurrentRow(s.rsGapTable) &&
               vw::numericValue(s.rsGapTable.value(QStringLiteral("F00"))) == double(kCustomSheetType);
    });
}

SheetGrid ReadGrid(const Recordset& gap) {
    SheetGrid g;
    vw::step([&] { g.across = toInt16(fieldNumber(gap, QStringLiteral("F03"))); });
    vw::step([&] { g.down = toInt16(fieldNumber(gap, QStringLiteral("F04"))); });
    // The order of this list is the column order: width is F05, height F06, and so on to gapDown
    // in F10. Moving an entry changes which column fills it.
    double* lengths[] = {&g.width, &g.height, &g.top, &g.left, &g.gapAcross, &g.gapDown};
    for (int k = 0; k < 6; ++k)
        vw::step([&] { *lengths[k] = fieldNumber(gap, QStringLiteral("F%1").arg(k + 5, 2, 10, QLatin1Char('0'))); });
    return g;
}

namespace {
// A style is off only for the character "0"; a missing character turns it on.
bool styleOn(const QString& styles, int k) { return k >= styles.size() || styles.at(k) != QLatin1Char('0'); }
}  // namespace

void ApplyItemFont(vw::forms::PreviewLabel& label, const RendererState& s, int j) {
    const int i = j - 1;
    label.setFontName(s.ItemFont[i]);
    label.setFontSize(s.ItemFontSize[i]);
    // The characters stand for bold, italic, underline and strikethrough. "0100" gives italic
    // alone, while "01" gives italic, underline and strikethrough, because the two missing
    // characters count as on.
    label.setFontBold(styleOn(s.ItemFontType[i], 0));
    label.setFontItalic(styleOn(s.ItemFontType[i], 1));
    label.setFontUnderline(styleOn(s.ItemFontType[i], 2));
    label.setFontStrikethru(styleOn(s.ItemFontType[i], 3));
}

// Has to read the style characters in the same order as the label version, or paper and preview
// would differ.
void ApplyItemFont(vw::printing::PrinterObject& printer, const RendererState& s, int j) {
    const int i = j - 1;
    printer.setFontName(s.ItemFont[i]);
    printer.setFontSize(s.ItemFontSize[i]);
    printer.setFontBold(styleOn(s.ItemFontType[i], 0));
    printer.setFontItalic(styleOn(s.ItemFontType[i], 1));
    printer.setFontUnderline(styleOn(s.ItemFontType[i], 2));
    printer.setFontStrikethru(styleOn(s.ItemFontType[i], 3));
}

// A text item gives its source as it stands; for a column item the source names the batch column
// to read. Any other kind, or a format outside 1 to 10, gives nothing and no error.
std::optional<QString> GetItemCaption(const RendererState& s, int j, const Recordset& row) {
    const int i = j - 1;
    if (s.ItemType[i] == kItemKindText) return s.ItemSource[i];
    if (s.ItemType[i] != kItemKindColumn || s.ItemFieldType[i] < 1 || s.ItemFieldType[i] > 10) return std::nullopt;
    const QVariant v = row.value(s.ItemSource[i]);
    // The date and part formats take the value as text: Null is no text.
    if (s.ItemFieldType[i] >= 3 && vw::isNull(v)) vw::raiseInvalidUseOfNull();
    const QString t = vw::isNull(v) ? QString() : v.toString();
    // Formats 4 to 8 cut the value by position and expect year, month and day as yyyymmdd:
    // 20240315 gives 15 for format 4, 03 for format 5 and 2024 for format 6. The month names start
    // from the same two characters as format 5.
    switch (s.ItemFieldType[i]) {
    case 1: return NullToBlank(v).toString();
    case 2: return FormatNumberText(v, 0, 0);
    case 3: return YmdToDmy(t);
    case 4: return t.right(2);
    case 5: return t.mid(4, 2);
    case 6: return t.left(4);
    case 7: return ThaiShortMonthName(t.mid(4, 2));
    case 8: return ThaiFullMonthName(t.mid(4, 2));
    case 9: return YmdToThaiShortDate(t);
    default: return YmdToThaiLongDate(t);
    }
}

QString GridBatchTable(const RendererState& s) {
    QString table = QStringLiteral("printpack");
    vw::step([&] {
        const QVariant kind = s.rsConstant1.value(QStringLiteral("expnum2"));
        // Only an expnum2 of 0 keeps printpack. Null, another number or text that is no number
        // selects printpackext, but a failure to read the value leaves printpack in place.
        if (vw::isNull(kind) || vw::numericValue(kind).value_or(1) != 0) table = QStringLiteral("printpackext");
    });
    return table;
}

// Draws the grid in millimetres, so item positions and sizes go to the labels unscaled. It expects
// the Item arrays to be loaded already.
void DrawSheetPreview(RendererState& s) {
    HidePreviewLabels(s);
    if (s.preview) s.preview->setScaleMode(vw::forms::ScaleMode::Millimetres);
    const QString table = GridBatchTable(s);
    vw::step([&] { SharedRecordset = database().openRecordset(QStringLiteral("SELECT * FROM %1").arg(table)); });
    const bool empty = vw::stepTest([&] { return SharedRecordset.bof() && SharedRecordset.eof(); });
    if (empty) {
        vw::msgBox(noBatchDataMessage());
        return;
    }
    // The hook runs before the grid is read, so what it changes in the controls or the state
    // counts for this drawing.
    if (s.beforeGeometry) vw::step([&] { s.beforeGeometry(); });
    SheetGrid g;
    if (s.gridFromControls) {
        vw::step([&] {
            // When the controls give no grid, g keeps its initial values; the sheet row is not
            // used in their place.
            if (auto fromBoxes = s.gridFromControls()) g = *fromBoxes;
        });
    } else {
        g = ReadGrid(s.rsGapTable);
    }
    const bool skip = s.traits().previewSkipsMissingColumn;
    int base = 0;
    for (int r = 1; r <= g.down; ++r) {
        for (int c = 1; c <= g.across; ++c, base += kItems) {
            // Each sticker takes the next kItems labels, so with 20 items the third one uses
            // labels 41 to 60. Stickers past the pool are left out of the preview, though
            // PrintSheet prints them.
            if (base >= kPoolSize || !s.preview) continue;  // the pool holds six stickers
            QPointF o;
            // The preview rounds the origin to whole millimetres; PrintSheet uses it unrounded.
            vw::step([&] { o = QPointF(toInt16(g.origin(r, c).x()), toInt16(g.origin(r, c).y())); });
            for (int j = 1; j <= kItems; ++j) {
                vw::forms::PreviewLabel* label = s.preview->label(base + j);
                const int i = j - 1;
                if (s.ItemUse[i] != 1) {
                    label->setVisible(false);
                    continue;
                }
                label->setVisible(true);
                vw::step([&] { ApplyItemFont(*label, s, j); });
                vw::step([&] {
                    label->setLeft(o.x() + s.ItemLeft[i]);
                    label->setTop(o.y() + s.ItemTop[i]);
                    label->setLabelWidth(s.ItemWidth[i]);
                    label->setLabelHeight(s.ItemLength[i]);
                });
                captionStep(s, j, SharedRecordset, skip, [&](const QString& cap) { label->setCaption(cap); });
                // Comes last because the fit depends on the font, position and caption just set.
                vw::step([&] { label->fitCaptionWithin(o.x() + g.width); });
            }
        }
    }
}

// Sticker origins in millimetres, in printing order. An empty list is the sign for a type that
// cannot be printed, and UndrawableSheetReason relies on it.
std::vector<QPointF> StandardOffsets(const RendererState& s, int sheetType) {
    static const std::vector<QPointF> six = {{0, 0}, {43, 0}, {0, 16}, {43, 16}, {0, 32}, {43, 32}};
    switch (sheetType) {
    case 1: return {{0, 0}};
    case 2:
        return s.traits().type2Offsets;
    case 3: {
        std::vector<QPointF> out = six;
        // Two at a time repeats the six stickers 51 mm lower, giving twelve, the last at 43, 83.
        // Hosts without this block ignore the switch.
        if (s.TwoPerPrint == 1 && s.traits().twoPerPrintBlock)
            for (const QPointF& p : six) out.push_back(p + QPointF(0, 51));
        return out;
    }
    case 4: return {{0, 7}, {43, 7}, {0, 20}, {43, 20}, {0, 33}, {43, 33}};
    case 5: return {{0, 0}, {56, 0}, {0, 24}, {56, 24}};  // the layout editor's preview placement
    default: return {};
    }
}

// Takes the smallest positive distance between two left edges as the width: 43 for the type-3
// sheet, 56 for type 5. Offsets that share one left edge give no distance and fall back to 85.
double StickerWidth(const std::vector<QPointF>& offsetsMm) {
    constexpr double kOneStickerWidthMm = 85;  // the sheet of one 8.5 x 4.8 cm sticker
    double width = 0;
    for (const QPointF& a : offsetsMm)
        for (const QPointF& b : offsetsMm)
            if (const double d = b.x() - a.x(); d > 0 && (width == 0 || d < width)) width = d;
    return width > 0 ? width : kOneStickerWidthMm;
}

namespace {
// GapValue from the chosen code's sheet row; no row, no match and an F00 of 0 are type 3.
void readSheetType(RendererState& s) {
    // A type chosen in the controls wins over the stored row. Only GapValue[0] is set then; the
    // other values stay as they were.
    if (s.sheetTypeFromControls) {
        s.GapValue[0] = s.sheetTypeFromControls();
        return;
    }
    const bool none = vw::stepTest([&] { return s.rsGapTable.bof() || s.rsGapTable.eof(); });
    if (none) {
        s.GapValue[0] = kDefaultSheetType;
        return;
    }
    bool found = false;
    vw::step([&] {
        // The search uses the state's present code, so a row opened for another code is not taken
        // for this one.
        s.rsGapTable.findFirst(QStringLiteral("rptcode"), s.stickerCode);
        found = !s.rsGapTable.noMatch();
    });
    if (!found) {
        s.GapValue[0] = kDefaultSheetType;
        return;
    }
    vw::step([&] {
        s.GapValue[0] = toInt32(fieldNumber(s.rsGapTable, QStringLiteral("F00")));
        if (s.GapValue[0] == 0) s.GapValue[0] = kDefaultSheetType;
    });
    // GapValue[k] belongs to the column with k in two digits, so GapValue[1] comes from F01.
    for (int k = 1; k <= 29; ++k)
        vw::step([&] { s.GapValue[k] = toInt32(fieldNumber(s.rsGapTable, QStringLiteral("F%1").arg(k, 2, 10, QLatin1Char('0')))); });
}
}  // namespace

// Kept apart from StandardOffsets because the preview differs: type 2 has its own offsets, type 5
// is drawn for some hosts only, and the two-at-a-time block is left out, as twelve stickers would
// not fit the label pool.
std::vector<StickerPlacement> PreviewPlacements(const RendererState& s, int sheetType) {
    std::vector<QPointF> mm;
    switch (sheetType) {
    case 1: mm = {{0, 0}}; break;
    case 2: mm = s.traits().previewType2Offsets; break;
    case 3: mm = {{0, 0}, {43, 0}, {0, 16}, {43, 16}, {0, 32}, {43, 32}}; break;
    case 4: mm = {{0, 7}, {43, 7}, {0, 20}, {43, 20}, {0, 33}, {43, 33}}; break;
    case 5:
        if (s.traits().previewDrawsType5) mm = {{0, 0}, {56, 0}, {0, 24}, {56, 24}};
        break;
    default: break;
    }
    std::vector<StickerPlacement> out;
    const double width = StickerWidth(mm);
    for (int k = 0; k < static_cast<int>(mm.size()) && k < kPoolStickers; ++k)
        out.push_back({k + 1, mm[static_cast<size_t>(k)], kItems * k, width});
    return out;
}

namespace {
// The batch of the standard-sheet routines: the host's own, else the data kind's.
QString standardBatchTable(const RendererState& s) {
    return s.traits().standardBatch.isEmpty() ? GridBatchTable(s) : s.traits().standardBatch;
}

// Twips as the preview counts them: 32-bit, an overflow is a failure of its own step.
qint32 twips32(qint64 v) {
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) vw::raiseOverflow();
    return static_cast<qint32>(v);
}
}  // namespace

// Needs SharedRecordset open on a batch row, which DrawStickerPreview sees to.
void DrawPreviewSticker(RendererState& s, const StickerPlacement& p, int sheetType) {
    if (!s.preview) return;
    // Widened to 64 bits before multiplying, so that twips32 can detect a result too large for 32
    // bits.
    const qint64 x = static_cast<qint64>(p.offsetMm.x()) * kPreviewTwipsPerMm;
    const qint64 y = static_cast<qint64>(p.offsetMm.y()) * kPreviewTwipsPerMm;
    // The sticker's origin always uses the fixed scale, and item positions use PreviewScale. Item
    // sizes use the fixed scale too, except on type 1 for hosts with previewType1SizeByScale.
    const qint64 sizeScale =
        sheetType == 1 && s.traits().previewType1SizeByScale ? s.PreviewScale : kPreviewTwipsPerMm;
    const bool skip = s.traits().previewSkipsMissingColumn;
    for (int j = 1; j <= kItems; ++j) {
        const int i = j - 1;
        vw::forms::PreviewLabel* label = s.preview->label(p.labelBase + j);
        if (s.ItemUse[i] != 1) {
            vw::step([&] { label->setVisible(false); });
            continue;
        }
        vw::step([&] { label->setVisible(true); });
        vw::step([&] { ApplyItemFont(*label, s, j); });
        // Left and top are separate steps, so an overflow in one does not stop the other from
        // being set.
        vw::step([&] { label->setLeft(twips32(qint64(s.ItemLeft[i]) * s.PreviewScale + x)); });
        vw::step([&] { label->setTop(twips32(qint64(s.ItemTop[i]) * s.PreviewScale + y)); });
        // Type 1 takes the item's size always; the others only above 10 mm, so that a small
        // item keeps the label's size and its text shows.
        if (sheetType == 1 || s.ItemWidth[i] > 10)
            vw::step([&] { label->setLabelWidth(twips32(qint64(s.ItemWidth[i]) * sizeScale)); });
        if (sheetType == 1 || s.ItemLength[i] > 10)
            vw::step([&] { label->setLabelHeight(twips32(qint64(s.ItemLength[i]) * sizeScale)); });
        captionStep(s, j, SharedRecordset, skip, [&](const QString& cap) { label->setCaption(cap); });
        vw::step([&] { label->fitCaptionWithin(static_cast<double>(x) + p.widthMm * kPreviewTwipsPerMm); });
    }
}

void DrawStickerPreview(RendererState& s) {
    // Set before any label is placed, since DrawPreviewSticker works in twips and the grid preview
    // may have left the box in millimetres.
    if (s.preview) s.preview->setScaleMode(vw::forms::ScaleMode::Twips);
    HidePreviewLabels(s);
    readSheetType(s);
    const int type = s.GapValue[0];
    const std::vector<StickerPlacement> placements = PreviewPlacements(s, type);
    if (placements.empty()) return;  // a type this host does not draw: the batch stays closed
    const QString table = standardBatchTable(s);
    // The recordset is shared with DrawPreviewSticker, so it has to be open before the loop at the
    // end.
    vw::step([&] { SharedRecordset = database().openRecordset(QStringLiteral("SELECT * FROM %1").arg(table)); });
    // An empty batch is said once, not once for every data item of every sticker.
    const bool empty = vw::stepTest([&] { return SharedRecordset.bof() && SharedRecordset.eof(); });
    if (empty) {
        vw::msgBox(noBatchDataMessage());
        return;
    }
    for (const StickerPlacement& p : placements) DrawPreviewSticker(s, p, type);
}

// Expects a loaded layout, as neither branch loads one. Each hides the old labels itself before
// drawing.
void DrawPreview(RendererState& s) {
    if (PreviewsAsGrid(s))
        DrawSheetPreview(s);
    else
        DrawStickerPreview(s);
}

// Prints one sheet but does not end the document; the caller does that. The batch recordset is the
// caller's too, and is replaced by a fresh one here.
void PrintSheet(RendererState& s, vw::printing::PrinterObject& printer, Recordset& rs) {
    vw::step([&] {
        // The scale comes before any position is set, because the origins and item places are in
        // millimetres.
        printer.setScaleMode(vw::printing::ScaleMode::Millimeters);
        printer.setFontTransparent(true);
    });
    vw::step([&] { rs = openFirstBatchRow(GridBatchTable(s)); });
    const bool empty = vw::stepTest([&] { return rs.bof() && rs.eof(); });
    if (empty) {
        vw::msgBox(noBatchDataMessage());
        return;
    }
    const SheetGrid g = ReadGrid(s.rsGapTable);
    // Goes row by row, left to right. Every sticker repeats the same batch row, and the preview's
    // label pool sets no limit here.
    for (int r = 1; r <= g.down; ++r)
        for (int c = 1; c <= g.across; ++c) {
            HidePreviewLabels(s);
            printItems(s, printer, rs, g.origin(r, c), g.origin(r, c).x() + g.width);
        }
}

void PrintStickers(RendererState& s, vw::printing::PrinterObject& printer, Recordset& rs) {
    vw::step([&] {
        printer.setScaleMode(vw::printing::ScaleMode::Millimeters);
        printer.setFontTransparent(true);
    });
    // Fills GapValue[0], which selects the offsets and the type-1 branch below.
    readSheetType(s);
    const std::vector<QPointF> offsets = StandardOffsets(s, s.GapValue[0]);
    // A type without offsets ends here, before the batch is opened and with no message; print()
    // has told the user beforehand.
    if (offsets.empty()) return;
    vw::step([&] { rs = openFirstBatchRow(standardBatchTable(s)); });
    const double width = StickerWidth(offsets);
    for (const QPointF& o : offsets) {
        // Types with several stickers print straight away; only the single-sticker sheet goes on
        // to the steps below.
        if (s.GapValue[0] != 1) {
            printItems(s, printer, rs, o, o.x() + width);
            continue;
        }
        HidePreviewLabels(s);
        if (!s.traits().keepsPrinterFontOnType1) {
            printItems(s, printer, rs, o, o.x() + width);
            continue;
        }
        // printItems changes the printer's font and position, so hosts with this trait save both
        // and put them back once the sticker is done.
        const vw::printing::PrinterFont font = printer.font();
        const float x = printer.currentX(), y = printer.currentY();
        printItems(s, printer, rs, o, o.x() + width);
        vw::step([&] {
            printer.setFont(font);
            printer.setCurrentX(x);
            printer.setCurrentY(y);
        });
    }
}

}  // namespace vw::sticker_print
