/*
 * Holds the sticker layout being edited and moves it between three places: the rpttable and
 * rptgabtable rows, the renderer state rs_, and the text boxes of the form. Choosing a code loads
 * both rows into rs_, or into the custom boxes for a custom sheet; boxesOf and takeItemIn then
 * carry one item at a time to the form and back. Saving, deleting and copying change both tables
 * inside one transaction, and afterwards return to Browse with no code chosen. chosen_ is set once
 * a layout row was found for the code, and those three operations rely on it unless a new code is
 * being added. Typed text passes through wholeOf and a range check before it is stored in an item
 * or saved as a custom sheet.
 */
#include "layout_model.h"

#include "platform/core/error.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "platform/forms/preview_box.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"
#include "settings/caption_slots.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vw::layout_editor {

using vw::db::Database;
using vw::db::Recordset;
using namespace Vantrel_Module;
namespace sp = vw::sticker_print;

namespace {

// Both queries serve for writing as well: save and remove open them and then edit, add or delete
// on the recordset they return.
const QString kLayoutByCode = QStringLiteral("SELECT * FROM rpttable WHERE rptcode = ?");
const QString kSheetByCode = QStringLiteral("SELECT * FROM rptgabtable WHERE rptcode = ?");

// Pads the number to two digits, so k = 7 gives "F07". The item columns of rpttable are not padded
// ("F7", "F7_LEFT"), so this helper fits the sheet table alone.
QString gapField(int k) { return QStringLiteral("F%1").arg(k, 2, 10, QLatin1Char('0')); }

// The isSet test comes first so that a Recordset that was declared but not opened counts as having
// no row; chooseCode depends on that for its sheet.
bool hasRow(const Recordset& rs) { return rs.isSet() && !rs.bof() && !rs.eof(); }

// Narrower than QChar::isDigit, which also accepts digits of other scripts such as Thai;
// leadingNumber hands what it scans to the C locale.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The number a typed text stands for. A plain number is read as every screen reads it; a
// number with an exponent ("1e3", "1e309") and an infinity or NaN spelled out are numbers
// too, so that one too large to store is refused instead of being taken as no number (0).
// A number past what a double holds is infinite. Nothing: the text holds no number.
std::optional<double> typedNumber(const QString& text) {
    if (const std::optional<double> plain = vw::parseNumberText(text)) return plain;
    const QString t = text.trimmed();
    static const QRegularExpression nonFinite(QStringLiteral("^[+-]?(inf|infinity|nan)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // NaN and a negative infinity are folded into plus infinity too: callers need to know just
    // that the value is not finite, and inRange then refuses it.
    if (nonFinite.match(t).hasMatch()) return std::numeric_limits<double>::infinity();
    // Group 1 is the whole part with its commas, group 3 the point with the digits after it. ".5"
    // passes because group 3 has two characters; a lone "." has one and is refused below.
    static const QRegularExpression scientific(
        QStringLiteral("^[+-]?([0-9]+(,[0-9]+)*)?(\\.[0-9]*)?([eE][+-]?[0-9]+)?$"));
    const QRegularExpressionMatch m = scientific.match(t);
    // The part before the exponent needs a digit: "e5" and ".e5" are no numbers.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).size() < 2)) return std::nullopt;
    QString digits = t;
    // "1,000e2" is converted as "1000e2" and gives 100000.
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    // Not ok: past a double (infinite) or below its smallest step (0).
    return ok || std::isinf(v) ? v : 0.0;
}

// A box's whole value as the editor takes it: the text rounded to a whole number, 0 when it
// holds no number; infinite or NaN for a number no whole number can hold.
double wholeOf(const QString& text) {
    const std::optional<double> v = typedNumber(text);
    if (!v) return 0.0;
    if (!std::isfinite(*v)) return *v;
    // Rounding goes through text on purpose: writeSheet formats its values with the same
    // FormatNumberText call, so the number that is checked is the number that is written.
    return vw::parseNumberText(FormatNumberText(*v, 0, 0)).value_or(0.0);
}

// Within [low, high]; never for NaN.
bool inRange(double v, double low, double high) { return v >= low && v <= high; }

// The number at the start of a text, fraction and exponent kept, blanks ignored; 0 when
// there is none.
double leadingNumber(const QString& text) {
    // Unlike typedNumber, this accepts trailing text: "210.5 mm" gives 210.5 and "1.5.2" stops at
    // the second point with 1.5. Blanks go first, so "2 10" reads as 210.
    QString t = text;
    t.remove(QLatin1Char(' '));
    int end = 0;
    bool digits = false, point = false;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    for (; end < t.size(); ++end) {
        if (isAsciiDigit(t[end])) digits = true;
        else if (t[end] == QLatin1Char('.') && !point) point = true;
        else break;
    }
    if (!digits) return 0.0;
    // The exponent is taken in only when a digit follows it. For "12e" or "12e-x" the end stays
    // after 12, since passing the bare "e" on would make the conversion fail.
    if (end < t.size() && (t[end] == QLatin1Char('e') || t[end] == QLatin1Char('E'))) {
        int e = end + 1;
        if (e < t.size() && (t[e] == QLatin1Char('-') || t[e] == QLatin1Char('+'))) ++e;
        if (e < t.size() && isAsciiDigit(t[e])) {
            while (e < t.size() && isAsciiDigit(t[e])) ++e;
            end = e;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t.left(end), &ok);
    return ok || std::isinf(v) ? v : 0.0;
}

// The int arguments are box numbers counted from 1, hence the - 1 on each index. With 3 labels of
// 60, a margin of 5 and a gap of 3 the need is 188, so a sheet side of 188 still fits and 187 does
// not.
bool fits(const CustomSheet& c, int count, int size, int margin, int gap, int sheet) {
    const double need = wholeOf(c.boxes[count - 1]) * wholeOf(c.boxes[size - 1]) + wholeOf(c.boxes[margin - 1]) +
                        wholeOf(c.boxes[gap - 1]);
    // Also catches boxes that hold no finite number: an infinite size gives an infinite need, and
    // 0 times infinity gives NaN, which inRange refuses.
    if (!inRange(need, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())) return false;
    // The sheet side keeps its fraction while the other boxes are rounded, so 187.9 does not cover
    // a need of 188.
    return leadingNumber(c.boxes[sheet - 1]) >= need;
}

// Caption slots that may become data items, in the order load adds them to the catalogue. Slots 2,
// 11 to 14 and 18 are left out even when the settings mark them as used.
const int kSlotList[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 19, 20, 21, 22, 23, 24};

// Both values go into one arg call, which replaces the markers in a single pass; a typed "%2" is
// therefore shown as typed and not replaced by the label.
QString outOfRangeMessage(const QString& label, const QString& typed) {
    return QStringLiteral("ค่า \"%1\" ของ%2 เกินช่วงที่บันทึกได้ กรุณาแก้ไขก่อน").arg(typed.trimmed(), label.trimmed());
}

// Meant for the catch blocks around a transaction, where the commit did not complete. The reason
// is appended instead of passed to arg, so percent signs in an error text stay as they are.
QString refusedMessage(const QString& what, const QString& why) {
    return QStringLiteral("%1ไม่สำเร็จ ไม่มีข้อมูลใดถูกเปลี่ยน").arg(what) + QChar(u'\n') + QChar(u'\r') + why;
}

// The text spells out type 3 itself and does not take it from kDefaultSheetType, so a change of
// that constant needs a change here.
QString unknownSheetMessage(const QString& stored) {
    return QStringLiteral("รหัสสติกเกอร์นี้เก็บชนิดกระดาษ %1 ซึ่งไม่รู้จัก จึงแสดงเป็นแบบ 6 ดวง (แบบที่ 3)").arg(stored);
}

// The column labels of the editor, for the messages.
QString labelOf(const QString& suffix) {
    for (const StickerItemColumn& c : StickerItemColumns())
        if (c.suffix == suffix) return c.editorLabel;
    // An unknown suffix is returned as it is, so a message still points at a column.
    return suffix;
}

}  // namespace

// The comparison is exact, including case. A text that is not in the catalogue, and any text while
// the catalogue is empty, counts as fixed text.
qint16 KindOfText(const std::vector<CatalogueEntry>& catalogue, const QString& text) {
    for (const CatalogueEntry& e : catalogue)
        if (e.name == text) return kItemKindColumn;
    return kItemKindText;
}

// Positions count from 0: position 0 with source DNAME gives " 0 - DNAME". A source made of blanks
// is listed as not in use.
QString ItemListText(int position, const QString& source) {
    QString t = QLatin1Char(' ') + QString::number(position);
    if (!source.trimmed().isEmpty()) return t + QStringLiteral(" - ") + source;
    return t + QStringLiteral(" - ไม่ได้ใช้งาน");
}

QStringList FormatCaptions() {
    QStringList out;
    for (const CodeCaption& c : ItemFormats()) out << c.caption;
    return out;
}

QStringList KindCaptions() {
    QStringList out;
    for (const CodeCaption& c : ItemKinds()) out << c.caption;
    return out;
}

// An unknown caption gives nothing instead of 0, so a caller can tell it from a real code.
std::optional<int> FormatCodeOf(const QString& caption) {
    for (const CodeCaption& c : ItemFormats())
        if (c.caption == caption) return c.code;
    return std::nullopt;
}

// Relies on the captions standing in code order from 1: "2" gives captions[1]. Text without a
// number counts as 0 and, like a code past the end, gives an empty caption.
QString CaptionOfCode(const QStringList& captions, const QString& codeText) {
    const double v = wholeOf(codeText);
    return inRange(v, 1, captions.size()) ? captions[static_cast<int>(v) - 1] : QString();
}

QStringList FontSizes() {
    QStringList out;
    for (int n = 6; n <= 36; ++n) out << QString::number(n);
    return out;
}

// The catalogue for a repack data kind that is 0 or could not be read. It is built once on first
// use, and load takes a copy. The first text of a pair is the name KindOfText compares with, the
// second its caption.
const std::vector<CatalogueEntry>& FixedCatalogue() {
    static const std::vector<CatalogueEntry> c{
        {QStringLiteral("DCODE"), QStringLiteral("รหัสยา")},
        {QStringLiteral("DNAME"), QStringLiteral("ชื่อยา")},
        {QStringLiteral("DUNIT1"), QStringLiteral("จำนวนหน่วย")},
        {QStringLiteral("DUNIT2"), QStringLiteral("จำนวนต่อหน่วยใหญ่")},
        {QStringLiteral("DLOTNO"), QStringLiteral("Lotno")},
        {QStringLiteral("DVANTREL"), QStringLiteral("จำนวนแบ่งบรรจุ")},
        {QStringLiteral("DPRODUCE"), QStringLiteral("วันผลิต")},
        {QStringLiteral("DPACK"), QStringLiteral("วันบรรจุ")},
        {QStringLiteral("DEXP"), QStringLiteral("วันหมดอายุ")},
        {QStringLiteral("DUSERNAME"), QStringLiteral("ชื่อผู้ใช้")},
        {QStringLiteral("DEXPAND1"), QStringLiteral("หน่วยยา")},
        {QStringLiteral("DEXPAND2"), QStringLiteral("คำอธิบาย")},
        {QStringLiteral("DEXPAND3"), QStringLiteral("คำแนะนำ")},
        {QStringLiteral("DEXPAND4"), QStringLiteral("หมายเหตุ 1")},
        {QStringLiteral("DEXPAND5"), QStringLiteral("หมายเหตุ 2")},
        {QStringLiteral("DEXPAND6"), QStringLiteral("หมายเหตุ 3")},
        {QStringLiteral("DEXPAND7"), QStringLiteral("หมายเหตุ 4")},
        {QStringLiteral("DEXPAND8"), QStringLiteral("หมายเหตุ 5")},
        {QStringLiteral("DEXPAND9"), QStringLiteral("หมายเหตุ 6")},
    };
    return c;
}

// Both checks use the box order that preview reads. Across: box 3 labels of width box 5, left
// margin box 8, gap box 9, against sheet box 1. Down: box 4 labels of height box 6, top margin box
// 7, gap box 10, against sheet box 2.
bool FitsWidth(const CustomSheet& c) { return fits(c, 3, 5, 8, 9, 1); }
bool FitsHeight(const CustomSheet& c) { return fits(c, 4, 6, 7, 10, 2); }
QString FitMessage() {
    return QStringLiteral("ขนาดที่ป้อนรวมกันแล้วเกินกระดาษที่กำหนด") + QChar(u'\n') + QChar(u'\r');
}

QString DeleteQuestion() { return QStringLiteral("ต้องการลบรูปแบบสติกเกอร์รหัสนี้"); }
QString CodeTakenMessage() { return QStringLiteral("มีรหัสนี้อยู่แล้ว กรุณาเปลี่ยนรหัสเป็นรหัสอื่น"); }
QString BlankCodeMessage() { return QStringLiteral("กรุณาป้อนรหัสสติกเกอร์"); }
QString CopiedMessage() { return QStringLiteral("คัดลอกรูปแบบเรียบร้อยแลัว"); }

LayoutModel::LayoutModel(Database db) : db_(std::move(db)) {}

// Fills the code list, the settings row, the preview scale and the catalogue. The scale is read
// from rsConstant1, so the settings row has to be opened before it.
void LayoutModel::load() {
    vw::step([&] { refillCodes(); });
    vw::step([&] { rs_.rsConstant1 = db_.openRecordset(QString(kSettingsRowSql)); });
    vw::step([&] {
        const double scale = vw::parseNumberText(FormatNumberText(rs_.rsConstant1.value(QString(kPreviewTwipsColumn)), 0, 0)).value_or(0);
        // A scale of 0 or less, one above 32 bits, or a text that is no number is replaced by 80.
        rs_.PreviewScale = scale > 0 && scale <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(scale) : 80;
    });
    repackKind_ = vw::stepValue([&] { return vw::settings::ReadRepackDataKind(db_); }, std::optional<qint64>());
    // Cleared first so that a second load does not add the same entries again.
    catalogue_.clear();
    if (repackKind_.value_or(0) == 0) {
        catalogue_ = FixedCatalogue();
        return;
    }
    vw::step([&] {
        const vw::settings::CaptionRows rows = vw::settings::ReadCaptionRows(db_);
        if (!rows.captions) return;
        for (int slot : kSlotList) {
            if (!rows.used(slot)) continue;
            // Without column names every slot gets an empty name and is skipped below, which
            // leaves the catalogue empty.
            const QString name = rows.columnNames ? (*rows.columnNames)[slot] : QString();
            // A slot without a column name has nothing a data item could name.
            if (name.isEmpty()) continue;
            catalogue_.push_back({name, (*rows.captions)[slot]});
        }
    });
}

// The list is emptied before the query, so codes deleted since the last call disappear. Sorting
// here ignores case and does not depend on the order in which the database returns rows.
void LayoutModel::refillCodes() {
    codes_.clear();
    Recordset rs = db_.openRecordset(QStringLiteral("SELECT rptcode FROM rpttable"));
    for (; hasRow(rs); rs.moveNext()) codes_ << NullToBlank(rs.value(0)).toString();
    std::sort(codes_.begin(), codes_.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// option_ decides what preview draws and GapValue[0] is what writeSheet stores in F00, so the two
// must change together. The number is not checked here; preview returns without drawing outside 1
// to 5.
void LayoutModel::chooseSheetType(int n) {
    option_ = n;
    rs_.GapValue[0] = n;
}

void LayoutModel::clearCustom() {
    custom.boxes.fill(QString());
    custom.ticked = false;
}

// Loads the layout row first and the sheet row second. The state becomes Editing even when the
// code has no layout row; chosen_ then stays empty, and save, remove and copyTo refuse with a
// message.
void LayoutModel::chooseCode(const QString& code) {
    // A ticked custom sheet of the last code never reaches this code's save.
    clearCustom();
    state_ = EditorState::Editing;
    adding_ = false;
    code_ = code;
    chosen_.reset();
    rs_.stickerCode = code;
    vw::step([&] {
        rs_.rsLayout = db_.openRecordset(kLayoutByCode, {code});
        if (!hasRow(rs_.rsLayout)) return;
        chosen_ = code;
        sp::LoadStickerLayout(rs_, rs_.rsLayout);
    });
    Recordset sheet;
    vw::step([&] { sheet = db_.openRecordset(kSheetByCode, {code}); });
    if (!hasRow(sheet)) {
        chooseSheetType(kDefaultSheetType);
        return;
    }
    // The raw value is kept beside the number so that the message for an unknown type can quote
    // what is stored. A null counts as 0 and leads to the default type without a message.
    const QVariant f00 = vw::stepValue([&] { return sheet.value(gapField(0)); }, QVariant());
    const double type = wholeOf(vw::isNull(f00) ? QString() : f00.toString());
    // A custom sheet lives in Custom and its boxes: the standard type and its values stay as
    // they were, so that unticking Custom saves the standard sheet that was shown.
    if (type == kCustomSheetType) {
        custom.ticked = true;
        vw::step([&] {
            for (int k = 1; k <= 10; ++k) {
                const QVariant v = sheet.value(gapField(k));
                // A null ends the reading at that box: earlier boxes keep their values and later
                // ones stay blank from clearCustom.
                if (vw::isNull(v)) vw::raiseInvalidUseOfNull();
                custom.boxes[k - 1] = QString::number(sp::toInt32(v));
            }
        });
        return;
    }
    // Starts at 1 because GapValue[0] is set by chooseSheetType below. A blank field or one
    // without a number loads as 0.
    for (int k = 1; k <= 29; ++k)
        vw::step([&] { rs_.GapValue[k] = sp::toInt32(wholeOf(NullToBlank(sheet.value(gapField(k))).toString())); });
    if (type == 0) {
        chooseSheetType(kDefaultSheetType);
    } else if (type >= 1 && type <= 5) {
        chooseSheetType(static_cast<int>(type));
    } else {
        chooseSheetType(kDefaultSheetType);
        vw::msgBox(unknownSheetMessage(f00.toString()));
    }
}

QStringList LayoutModel::itemListTexts() const {
    QStringList out;
    for (int p = 0; p < kStickerItemCount; ++p) out << ItemListText(p, rs_.ItemSource[p]);
    return out;
}

// Turns item p of rs_ into texts for the boxes, the reverse of takeItemIn. p is not checked here,
// so the caller must pass 0 to kStickerItemCount - 1.
ItemBoxes LayoutModel::boxesOf(int p) const {
    ItemBoxes b;
    b.source = NullToBlank(rs_.ItemSource[p]).toString();
    b.kind = QString::number(rs_.ItemType[p]);
    b.left = QString::number(rs_.ItemLeft[p]);
    b.top = QString::number(rs_.ItemTop[p]);
    const QString styles = rs_.ItemFontType[p];
    // One character stands for one style: "1010" switches on the first and third. Missing
    // characters and non-digits mean off, any digit other than 0 means on.
    for (int k = 0; k < 4; ++k) b.styles[k] = k < styles.size() && styles[k].isDigit() && styles[k] != QLatin1Char('0');
    // While a code is being added, size, font, format and use are proposed values and not those in
    // rs_; source, kind, position and styles above still come from rs_.
    if (adding_) {
        b.width = b.height = QStringLiteral("100");
        b.font = QStringLiteral("Microsoft Sans Serif");
        b.fontSize = QStringLiteral("9");
        b.format = QStringLiteral("1");
        b.use = QStringLiteral("Y");
        return b;
    }
    b.width = QString::number(rs_.ItemWidth[p]);
    b.height = QString::number(rs_.ItemLength[p]);
    b.format = QString::number(rs_.ItemFieldType[p]);
    b.font = NullToBlank(rs_.ItemFont[p]).toString();
    b.fontSize = QString::number(rs_.ItemFontSize[p]);
    b.use = rs_.ItemUse[p] == 1 ? QStringLiteral("Y") : QStringLiteral("N");
    return b;
}

// Converts and checks all seven numbers before it stores the first, so a refused value leaves item
// p exactly as it was.
bool LayoutModel::takeItemIn(int p, const ItemBoxes& b) {
    if (p < 0 || p >= kStickerItemCount) return false;
    struct Number {
        const QString& typed;
        const char* suffix;
        bool small;  // 16 bits
        double value = 0;
    };
    // The assignments below pick these entries by index, so their order is fixed. The flag marks
    // 16-bit fields: 40000 is refused as a font size but accepted as a left position.
    Number n[] = {{b.format, "_FIELDTYPE", true}, {b.kind, "_TYPE", true},     {b.left, "_LEFT", false},
                  {b.top, "_TOP", false},         {b.width, "_WIDTH", false},  {b.height, "_LENGTH", false},
                  {b.fontSize, "_FONTSIZE", true}};
    for (Number& x : n) {
        x.value = wholeOf(x.typed);
        const double lo = x.small ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        const double hi = x.small ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        if (!inRange(x.value, lo, hi)) {
            vw::msgBox(outOfRangeMessage(labelOf(QLatin1String(x.suffix)), x.typed));
            return false;
        }
    }
    rs_.ItemSource[p] = b.source;
    rs_.ItemFieldType[p] = static_cast<qint16>(n[0].value);
    rs_.ItemType[p] = static_cast<qint16>(n[1].value);
    rs_.ItemLeft[p] = static_cast<qint32>(n[2].value);
    rs_.ItemTop[p] = static_cast<qint32>(n[3].value);
    rs_.ItemWidth[p] = static_cast<qint32>(n[4].value);
    rs_.ItemLength[p] = static_cast<qint32>(n[5].value);
    rs_.ItemFont[p] = NullToBlank(b.font).toString();
    rs_.ItemFontSize[p] = static_cast<qint16>(n[6].value);
    QString styles;
    // Writes the four ticks as the text boxesOf reads, for example on, off, on, off as "1010".
    for (bool on : b.styles) styles += on ? QLatin1Char('1') : QLatin1Char('0');
    rs_.ItemFontType[p] = styles;
    // Exactly "Y" means in use; any other text, a small "y" included, is stored as 0.
    rs_.ItemUse[p] = b.use == QLatin1String("Y") ? 1 : 0;
    return true;
}

// Looks in both tables, so a sheet row left without a layout also blocks its code. Otherwise save
// would overwrite that row when adding.
bool LayoutModel::codeTaken(const QString& code) const {
    const QVariant a = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable WHERE rptcode = ?"), {code});
    const QVariant b = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM rptgabtable WHERE rptcode = ?"), {code});
    return a.toLongLong() + b.toLongLong() > 0;
}

// With 7 layouts the first try is "0008", then "0009" and so on while codes are taken. Four digits
// are a minimum width, so 10000 keeps all five. The code is not reserved, which is why save checks
// it again.
QString LayoutModel::proposeCode() const {
    qint64 n = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable")).toLongLong() + 1;
    // Deletes and copies leave the count behind the codes in use: go on to a free one.
    while (codeTaken(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')))) ++n;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

bool LayoutModel::batchEmpty() const {
    const QString table = sp::GridBatchTable(rs_);
    // A table name cannot be bound as a parameter, so it is quoted as an identifier and placed in
    // the text.
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(vw::db::quoteIdentifier(table))).toLongLong() == 0;
}

// Takes the start values from a fresh RendererState and copies just the item arrays; the sheet
// values, the sticker code and the open recordsets in rs_ stay.
void LayoutModel::clearItems() {
    const sp::RendererState blank(rs_.host);
    rs_.ItemSource = blank.ItemSource;
    rs_.ItemFieldType = blank.ItemFieldType;
    rs_.ItemType = blank.ItemType;
    rs_.ItemLeft = blank.ItemLeft;
    rs_.ItemTop = blank.ItemTop;
    rs_.ItemWidth = blank.ItemWidth;
    rs_.ItemLength = blank.ItemLength;
    rs_.ItemFont = blank.ItemFont;
    rs_.ItemFontSize = blank.ItemFontSize;
    rs_.ItemFontType = blank.ItemFontType;
    rs_.ItemUse = blank.ItemUse;
}

void LayoutModel::beginNew() {
    // Set before onItemList can run, because boxesOf gives the values for a new item only while
    // adding_ is true.
    adding_ = true;
    state_ = EditorState::Adding;
    chosen_.reset();
    code_ = vw::stepValue([&] { return proposeCode(); }, QString());
    // Without a batch row no preview can list the items, and a layout with no item list
    // could never be saved: list the 20 items of a new layout, none in use, at once.
    if (vw::stepValue([&] { return batchEmpty(); }, false)) {
        clearItems();
        if (onItemList) onItemList();
    }
}

// Checks all ten boxes with the same rounding writeSheet uses, so that each number written fits 32
// bits. A blank box counts as 0 and passes.
bool LayoutModel::validCustom() const {
    for (const QString& box : custom.boxes) {
        if (!inRange(wholeOf(box), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())) {
            vw::msgBox(outOfRangeMessage(QStringLiteral("ขนาดกระดาษที่กำหนดเอง"), box));
            return false;
        }
    }
    return true;
}

// The caller must have called addNew or edit on rs, and must call update afterwards; nothing is
// stored before that.
void LayoutModel::writeLayout(Recordset& rs) const {
    rs.setValue(QStringLiteral("RPTCODE"), NullToBlank(code_));
    for (int n = 1; n <= kStickerItemCount; ++n) {
        const int i = n - 1;
        auto put = [&](const char* suffix, const QVariant& v) {
            // Item 3 with "_LEFT" gives "F3_LEFT", and the empty suffix gives "F3", the column of
            // the source. Columns count from 1, the arrays in rs_ from 0.
            rs.setValue(QStringLiteral("F%1%2").arg(n).arg(QLatin1String(suffix)), v);
        };
        put("", NullToBlank(rs_.ItemSource[i]));
        put("_FIELDTYPE", FormatNumberText(rs_.ItemFieldType[i], 0, 0));
        put("_TYPE", rs_.ItemType[i]);
        put("_LEFT", rs_.ItemLeft[i]);
        put("_TOP", rs_.ItemTop[i]);
        put("_WIDTH", rs_.ItemWidth[i]);
        put("_LENGTH", rs_.ItemLength[i]);
        put("_FONT", NullToBlank(rs_.ItemFont[i]));
        put("_FONTSIZE", rs_.ItemFontSize[i]);
        const QString styles = rs_.ItemFontType[i].trimmed();
        put("_FONTTYPE", styles.isEmpty() ? QStringLiteral("0000") : styles);
        put("_USE", rs_.ItemUse[i]);
    }
}

void LayoutModel::writeSheet(Recordset& rs) const {
    rs.setValue(QStringLiteral("RptCode"), NullToBlank(code_));
    // The standard values go in first, and a ticked custom sheet then replaces F00 to F10. F11 to
    // F29 keep the standard values in both cases.
    for (int k = 0; k <= 29; ++k) rs.setValue(gapField(k), FormatNumberText(rs_.GapValue[k], 0, 0));
    if (!custom.ticked) return;
    rs.setValue(gapField(0), kCustomSheetType);
    for (int k = 1; k <= 10; ++k) rs.setValue(gapField(k), FormatNumberText(wholeOf(custom.boxes[k - 1]), 0, 0));
}

// Returns false when something was refused, and the state and code then stay for correction.
// Without a code, a current item or its source nothing is written, yet the call still ends in
// Browse and returns true.
bool LayoutModel::save(const std::optional<ItemBoxes>& current) {
    const bool complete = !code_.isEmpty() && current && !current->source.isEmpty();
    if (complete) {
        // What was typed since the last preview belongs to the layout being saved.
        if (!takeItemIn(current_, *current)) return false;
        if (custom.ticked && !validCustom()) return false;
        // Its stickers would print off the paper.
        if (custom.ticked && !(FitsWidth(custom) && FitsHeight(custom))) {
            vw::msgBox(FitMessage());
            return false;
        }
        if (adding_ && codeTaken(code_)) {
            vw::msgBox(CodeTakenMessage());
            return false;
        }
        if (!adding_ && !chosen_) {
            vw::msgBox(sp::noLayoutMessage(code_));
            return false;
        }
        try {
            vw::db::Transaction t(db_);
            // Layout and sheet share one transaction, so a failure in the second write does not
            // leave a layout saved with the wrong sheet.
            Recordset layout = db_.openRecordset(kLayoutByCode, {adding_ ? code_ : *chosen_});
            if (adding_) {
                layout.addNew();
            } else {
                // The row was there when the code was chosen but may have been deleted since;
                // returning here skips the commit.
                if (!hasRow(layout)) {
                    vw::msgBox(sp::noLayoutMessage(code_));
                    return false;
                }
                layout.edit();
            }
            writeLayout(layout);
            layout.update();
            Recordset sheet = db_.openRecordset(kSheetByCode, {code_});
            // A code can exist without a sheet row, as chooseCode allows, so an edited layout may
            // need a new one.
            if (hasRow(sheet)) sheet.edit();
            else sheet.addNew();
            writeSheet(sheet);
            sheet.update();
            t.commit();
        } catch (const std::exception& e) {
            vw::msgBox(refusedMessage(QStringLiteral("บันทึกรูปแบบสติกเกอร์"), vw::describe(e)));
            return false;
        }
        if (custom.ticked) clearCustom();
        vw::step([&] { refillCodes(); });
    }
    state_ = EditorState::Browse;
    code_.clear();
    chosen_.reset();
    return true;
}

// The question comes before any check. An answer other than Yes returns false and leaves the
// editor as it was.
bool LayoutModel::remove() {
    if (vw::msgBox(DeleteQuestion(), vw::MsgButtons::YesNo) != vw::MsgAnswer::Yes) return false;
    if (!chosen_) {
        vw::msgBox(sp::noLayoutMessage(code_));
        return false;
    }
    // Declared outside the try because it is needed after the commit, to decide whether the custom
    // boxes are emptied.
    bool hadSheet = false;
    try {
        vw::db::Transaction t(db_);
        Recordset layout = db_.openRecordset(kLayoutByCode, {*chosen_});
        if (!hasRow(layout)) {
            vw::msgBox(sp::noLayoutMessage(code_));
            return false;
        }
        layout.deleteCurrent();
        Recordset sheet = db_.openRecordset(kSheetByCode, {*chosen_});
        hadSheet = hasRow(sheet);
        if (hadSheet) sheet.deleteCurrent();
        t.commit();
    } catch (const std::exception& e) {
        vw::msgBox(refusedMessage(QStringLiteral("ลบรูปแบบสติกเกอร์"), vw::describe(e)));
        return false;
    }
    if (hadSheet) clearCustom();
    vw::step([&] { refillCodes(); });
    state_ = EditorState::Browse;
    code_.clear();
    chosen_.reset();
    return true;
}

// Writes to no table. Items already taken into rs_ stay there until a code is loaded or the items
// are cleared.
void LayoutModel::cancel() {
    clearCustom();
    state_ = EditorState::Browse;
    code_.clear();
    chosen_.reset();
}

// Copies the stored rows of the chosen code, not rs_, so changes that were not saved are missing
// from the copy.
bool LayoutModel::copyTo(const QString& newCode) {
    if (newCode.trimmed().isEmpty()) {
        vw::msgBox(BlankCodeMessage());
        return false;
    }
    if (codes_.isEmpty()) return false;
    if (codeTaken(newCode)) {
        vw::msgBox(CodeTakenMessage());
        return false;
    }
    if (!chosen_) {
        vw::msgBox(sp::noLayoutMessage(code_));
        return false;
    }
    try {
        vw::db::Transaction t(db_);
        Recordset from = db_.openRecordset(kLayoutByCode, {*chosen_});
        if (!hasRow(from)) {
            vw::msgBox(sp::noLayoutMessage(code_));
            return false;
        }
        Recordset to = db_.openRecordset(QStringLiteral("rpttable"));
        to.addNew();
        // Copies the columns named by StickerItemColumns for every item; a column added to
        // rpttable must be listed there as well or the copy will lack it.
        for (int n = 1; n <= kStickerItemCount; ++n)
            for (const StickerItemColumn& c : StickerItemColumns()) {
                const QString name = StickerItemColumnName(n, c);
                to.setValue(name, from.value(name));
            }
        to.setValue(QStringLiteral("rptcode"), newCode);
        to.update();
        Recordset sheet = db_.openRecordset(kSheetByCode, {*chosen_});
        // A source without a sheet row gives a copy without one, and chooseCode then shows the
        // default type for both. The values are copied as stored, so a custom sheet stays custom.
        if (hasRow(sheet)) {
            Recordset target = db_.openRecordset(QStringLiteral("rptgabtable"));
            target.addNew();
            target.setValue(QStringLiteral("rptcode"), newCode);
            for (int k = 0; k <= 29; ++k) target.setValue(gapField(k), sheet.value(gapField(k)));
            target.update();
        }
        t.commit();
    } catch (const std::exception& e) {
        vw::msgBox(refusedMessage(QStringLiteral("คัดลอกรูปแบบสติกเกอร์"), vw::describe(e)));
        return false;
    }
    vw::msgBox(CopiedMessage());
    vw::step([&] { refillCodes(); });
    state_ = EditorState::Browse;
    code_.clear();
    chosen_.reset();
    return true;
}

// Takes the typed item into rs_, has the item list refilled and draws. A refused item shows its
// message but does not stop the preview, which goes on with the item's stored values.
void LayoutModel::preview(const std::optional<ItemBoxes>& current) {
    auto takeIn = [&] {
        if (current && !current->source.isEmpty()) takeItemIn(current_, *current);
        if (onItemList) onItemList();
    };
    if (custom.ticked) {
        rs_.gridFromControls = [this]() -> std::optional<sp::SheetGrid> {
            sp::SheetGrid g;
            g.across = sp::toInt16(wholeOf(custom.boxes[2]));
            g.down = sp::toInt16(wholeOf(custom.boxes[3]));
            double* lengths[] = {&g.width, &g.height, &g.top, &g.left, &g.gapAcross, &g.gapDown};
            // Boxes 5 to 10 in order: width, height, top, left, gap across, gap down. FitsWidth
            // and FitsHeight count on the same order.
            for (int k = 0; k < 6; ++k) *lengths[k] = wholeOf(custom.boxes[k + 4]);
            return g;
        };
        rs_.beforeGeometry = takeIn;
        sp::DrawSheetPreview(rs_);
        return;
    }
    sp::HidePreviewLabels(rs_);
    const QString table = sp::GridBatchTable(rs_);
    // Starts as true so that a batch table that could not be opened is reported as having no data.
    bool empty = true;
    vw::step([&] {
        SharedRecordset = db_.openRecordset(QStringLiteral("SELECT * FROM %1").arg(vw::db::quoteIdentifier(table)));
        empty = SharedRecordset.bof() && SharedRecordset.eof();
    });
    if (empty) {
        vw::msgBox(sp::noBatchDataMessage());
        return;
    }
    // Leaves before takeIn, so without a sheet type from 1 to 5 neither the item nor the item list
    // changes.
    if (option_ < 1 || option_ > 5) return;
    takeIn();
    rs_.sheetTypeFromControls = [this] { return static_cast<qint32>(option_); };
    sp::DrawStickerPreview(rs_);
}

}  // namespace vw::layout_editor
