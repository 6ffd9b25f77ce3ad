/*
 * Loads the two coded caption rows into arrays indexed by slot, supplies the caption editor's
 * starting texts and writes the edited ones back. A missing row travels as an empty optional,
 * which CaptionRows answers with blanks and InitialEditorCaptions with the default captions.
 * SlotField ties an array index to its column for reading and storing alike.
 */
#include "caption_slots.h"

#include "platform/core/number_text.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"

namespace vw::settings {

using Vantrel_Module::CaptionSlots;
using Vantrel_Module::NullToBlank;

// Padded with zeros to two digits: slot 7 is "ExpText07".
QString SlotField(int slot) { return QStringLiteral("ExpText%1").arg(slot, 2, 10, QLatin1Char('0')); }

// Only the space counts as blank; a tab makes the caption a used one.
bool IsBlankCaption(const QString& caption) {
    for (QChar c : caption)
        if (c != u' ') return false;
    return true;
}

QString CaptionRows::caption(int slot) const {
    // The slot is checked before the array is indexed; the blank returned makes used() false for a
    // slot out of range.
    if (!captions || slot < 0 || slot >= kSlotCount) return QStringLiteral(" ");
    return (*captions)[slot];
}

bool CaptionRows::used(int slot) const { return captions && !IsBlankCaption(caption(slot)); }

namespace {
std::optional<SlotTexts> readRow(const vw::db::Database& db, const char* code, bool blankNulls) {
    auto rs = db.openRecordset(QStringLiteral("select * from textdescription where code = ?"),
                               {QString::fromLatin1(code)});
    if (rs.bof() || rs.eof()) return std::nullopt;
    SlotTexts t;
    for (int i = 0; i < kSlotCount; ++i) {
        const QVariant v = rs.value(SlotField(i));
        // Captions turn Null and empty into one blank, while a Null column name stays empty, so
        // that it can be told from a stored name.
        t[i] = blankNulls ? NullToBlank(v).toString() : (vw::isNull(v) ? QString() : v.toString());
    }
    return t;
}
}  // namespace

CaptionRows ReadCaptionRows(const vw::db::Database& db) {
    CaptionRows r;
    r.captions = readRow(db, Vantrel_Module::kCaptionRowCode, true);
    r.columnNames = readRow(db, Vantrel_Module::kColumnNameRowCode, false);
    return r;
}

void ResetPackItemCaptions(SlotTexts& texts, bool withNotes3To8) {
    for (const auto& s : CaptionSlots())
        if (s.slot <= 10 || (withNotes3To8 && s.slot >= 19)) texts[s.slot] = s.defaultCaption;
}

void ResetDrugItemCaptions(SlotTexts& texts) {
    for (const auto& s : CaptionSlots())
        if (s.slot >= 11 && s.slot <= 18) texts[s.slot] = s.defaultCaption;
}

SlotTexts InitialEditorCaptions(const CaptionRows& rows, qint64 repackDataKind) {
    if (rows.captions) return *rows.captions;
    SlotTexts t;
    // For a kind other than 1, slots 19 to 24 stay empty texts; StoreCaptions writes them as
    // blanks, which leaves those items unused.
    ResetPackItemCaptions(t, repackDataKind == 1);
    ResetDrugItemCaptions(t);
    return t;
}

std::optional<qint64> ReadRepackDataKind(const vw::db::Database& db) {
    auto rs = db.openRecordset(QStringLiteral("select * from constant1"));
    if (rs.bof() || rs.eof()) return std::nullopt;
    const auto n = vw::numericValue(rs.value(QStringLiteral("expnum2")));
    if (!n) return std::nullopt;
    // The cast cuts decimals off: 1.9 reads as 1.
    return static_cast<qint64>(*n);
}

void StoreCaptions(const vw::db::Database& db, const SlotTexts& boxes) {
    vw::db::Transaction t(db);
    auto captions = db.openRecordset(QStringLiteral("select * from textdescription where code = ?"),
                                     {QString::fromLatin1(Vantrel_Module::kCaptionRowCode)});
    const bool first = captions.bof() || captions.eof();
    if (first) captions.addNew();
    else captions.edit();
    for (int i = 0; i < kSlotCount; ++i) captions.setValue(SlotField(i), NullToBlank(boxes[i]));
    // Only a new row needs its code; an edited one was found by it.
    if (first) captions.setValue(QStringLiteral("code"), QString::fromLatin1(Vantrel_Module::kCaptionRowCode));
    captions.update();
    // Row "01" follows row "02" only on the first store: readers that take the table's
    // first row find the captions.
    if (first) {
        auto fields = db.openRecordset(QStringLiteral("select * from textdescription where code = ?"),
                                       {QString::fromLatin1(Vantrel_Module::kColumnNameRowCode)});
        fields.addNew();
        fields.setValue(QStringLiteral("code"), QString::fromLatin1(Vantrel_Module::kColumnNameRowCode));
        // A slot without a column name is left unset in the new row, and ReadCaptionRows gives an
        // empty text for a Null there.
        for (const auto& s : CaptionSlots())
            if (!s.columnName.isEmpty()) fields.setValue(SlotField(s.slot), s.columnName);
        fields.update();
    }
    t.commit();
}

}  // namespace vw::settings
