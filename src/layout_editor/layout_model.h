#pragma once

#include "platform/db/database.h"
#include "sticker_print/renderer.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The layout editor's rules without its window: sticker codes with their 20-item layouts in
// rpttable and their sheet rows in rptgabtable. The form shows what this holds and hands
// back what the boxes hold.
namespace vw::layout_editor {

// What the item editor's boxes hold, as typed.
struct ItemBoxes {
    QString source;          // Field(0)
    QString kind;            // Field(1)
    QString left, top;       // Field(2), Field(3)
    QString width, height;   // Field(4), Field(5)
    QString format;          // Field(6)
    QString font;            // Combo(3)
    QString fontSize;        // Combo(4)
    std::array<bool, 4> styles{};  // Check1(0..3): bold, italic, underline, strikethrough
    QString use;             // Combo(6)
};

// The custom sheet: Custom and Field1(1)..Field1(10).
struct CustomSheet {
    bool ticked = false;
    std::array<QString, 10> boxes;
};

struct CatalogueEntry {
    QString name;     // List1(0)
    QString caption;  // List1(1)
};

enum class EditorState { Browse, Editing, Adding };

// The first of the catalogue names equal to the text, exactly: kind 1, else kind 2.
qint16 KindOfText(const std::vector<CatalogueEntry>& catalogue, const QString& text);
// The item list's entry text of position p (0..19) for an item text.
QString ItemListText(int position, const QString& source);
// The ten format captions and the two kind captions, in code order.
QStringList FormatCaptions();
QStringList KindCaptions();
// The code of a caption exactly equal to the text, else nothing.
std::optional<int> FormatCodeOf(const QString& caption);
// The caption shown for a code text ("" when it names no entry).
QString CaptionOfCode(const QStringList& captions, const QString& codeText);
// 6 .. 36.
QStringList FontSizes();
// The fixed catalogue of the normal repack data kind.
const std::vector<CatalogueEntry>& FixedCatalogue();

// Does the custom grid fit the sheet? Across x sticker width + left margin + gap across
// against the sheet width (and the same downwards); false also when a sum leaves 32 bits.
bool FitsWidth(const CustomSheet& c);
bool FitsHeight(const CustomSheet& c);
QString FitMessage();

// Messages of the editor.
QString DeleteQuestion();
QString CodeTakenMessage();
QString BlankCodeMessage();
QString CopiedMessage();

class LayoutModel {
public:
    explicit LayoutModel(vw::db::Database db);

    // The load: codes, preview scale, field catalogue.
    void load();

    vw::sticker_print::RendererState& renderer() { return rs_; }
    const vw::sticker_print::RendererState& renderer() const { return rs_; }

    // Every stored code, in the list's sorted order.
    QStringList codes() const { return codes_; }
    const std::vector<CatalogueEntry>& catalogue() const { return catalogue_; }
    EditorState state() const { return state_; }
    bool addingNew() const { return adding_; }
    QString code() const { return code_; }  // the code box
    int currentItem() const { return current_; }
    void setCurrentItem(int position) { current_ = position; }

    // The sheet type option that is set (1..5), and choosing one.
    int sheetOption() const { return option_; }
    void chooseSheetType(int n);
    CustomSheet custom;

    // Opens a stored code for editing. A stored sheet type that is not known is shown as
    // type 3 with a message.
    void chooseCode(const QString& code);
    // The 20 entries of the item list from the arrays.
    QStringList itemListTexts() const;
    // What choosing the item at position p shows in the boxes.
    ItemBoxes boxesOf(int position) const;
    qint16 kindOf(const QString& text) const { return KindOfText(catalogue_, text); }

    // Takes the boxes into the item at position p. A number out of its column's range (one
    // written with an exponent, and infinity or NaN spelled out, included) is refused with a
    // message: false, and the item keeps what it held. A text that is no number counts as 0.
    bool takeItemIn(int position, const ItemBoxes& boxes);

    // New: the proposed code, free in both tables. On an empty print batch the item arrays
    // become 20 items not in use and the item list is rebuilt through onItemList; otherwise
    // they stay as they are until a preview.
    QString proposeCode() const;
    void beginNew();
    // Whether the print batch the previews draw from has no row.
    bool batchEmpty() const;

    // Save: the boxes of the current item (when the list shows one) are taken in first. One
    // transaction over the layout row and the sheet row. False: nothing written, the editor
    // stays as it was, and the reason was shown (a custom grid that does not fit its sheet
    // among them). An incomplete layout (no code, no item
    // list, an empty item text) writes nothing and ends in the browse state: true.
    bool save(const std::optional<ItemBoxes>& current);
    // Delete of the chosen code's rows, after the question: false when not confirmed or refused.
    bool remove();
    void cancel();

    // The copy to a new code: refused with a message when blank or taken in either table.
    bool copyTo(const QString& newCode);

    // The preview: the custom grid while Custom is ticked, else the standard sheet of the
    // option set. The boxes of the current item are taken in when one is shown; the item
    // list is rebuilt through onItemList (and by New on an empty batch).
    void preview(const std::optional<ItemBoxes>& current);
    std::function<void()> onItemList;

private:
    void refillCodes();
    bool codeTaken(const QString& code) const;
    bool validCustom() const;
    void writeLayout(vw::db::Recordset& rs) const;
    void writeSheet(vw::db::Recordset& rs) const;
    void clearCustom();
    void clearItems();

    vw::db::Database db_;
    vw::sticker_print::RendererState rs_{vw::sticker_print::Host::LayoutEditor};
    QStringList codes_;
    std::vector<CatalogueEntry> catalogue_;
    EditorState state_ = EditorState::Browse;
    bool adding_ = false;
    QString code_;
    std::optional<QString> chosen_;  // the code whose stored row was found
    int current_ = 0;
    int option_ = 3;
    std::optional<qint64> repackKind_;
};

}  // namespace vw::layout_editor
