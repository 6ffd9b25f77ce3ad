/*
 * Checks a layout editing model against a real test database: what it loads, proposes, refuses,
 * writes and draws. A test stores rows first, opens a model on them, picks or starts a code, and
 * hands over the current item's boxes as text through a take-in, a save or a preview. Results are
 * read back by SQL, from the model's boxes, or from the labels of a preview pool. Messages and
 * scripted answers go through the fixture's sink, so tests clear it before a step whose messages
 * they count. Stored items are numbered from 1 while the model's positions start at 0, so F5 is
 * position 4. The rules on fit, fonts and captions are tested without a database.
 */
#include "layout_editor/layout_model.h"
#include "platform/forms/preview_box.h"
#include "schema_and_helpers/layout_constants.h"
#include "fill_layout.h"
#include "sticker_fixture.h"

#include <QWidget>

namespace {

using namespace vw::layout_editor;
using vwtest::sticker::Item;
using vwtest::sticker::Record;

// An editor model over the fixture's database, without factory layouts, and its preview pool.
class LayoutModelTest : public vwtest::sticker::StickerTest {
protected:
    // Both layout tables are emptied, so codes, row counts and SELECTs without a WHERE depend on
    // the test's own rows alone. The base set-up comes first because the deletes run on the
    // fixture's database.
    void SetUp() override {
        StickerTest::SetUp();
        sql(QStringLiteral("DELETE FROM rpttable"));
        sql(QStringLiteral("DELETE FROM rptgabtable"));
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        pool = new vw::forms::PreviewBox(window.get());
        pool->setGeometry(0, 0, 880, 480);
    }
    // A layout as the editor stores it: the items not given are filled as not in use.
    void layout(const QString& code, const std::vector<Item>& items) const {
        // The order matters: the row must exist under its code before the second call can fill the
        // columns left open. No sheet row is written here; a test that needs one calls addSheet.
        addLayout(code, items);
        vwtest::layout::fillLayoutRow(db(), code);
    }
    // Each call gives a separate model over the same database. A second one holds nothing of the
    // first's memory, so what it shows must have come from the tables. Settings and caption rows
    // that shape the catalogue are put in place before this call.
    std::unique_ptr<LayoutModel> open() {
        auto m = std::make_unique<LayoutModel>(db());
        m->load();
        m->renderer().preview = pool;
        return m;
    }
    // A full set of boxes in which every number is within its range, so a refusal in a test comes
    // from the one box that the test changes. The styles here correspond to the stored text
    // "1001", one character for each flag.
    ItemBoxes typed(const QString& source, const QString& left = QStringLiteral("3")) {
        ItemBoxes b;
        b.source = source;
        b.kind = QStringLiteral("1");
        b.left = left;
        b.top = QStringLiteral("4");
        b.width = QStringLiteral("40");
        b.height = QStringLiteral("6");
        b.format = QStringLiteral("1");
        b.font = QStringLiteral("Tahoma");
        b.fontSize = QStringLiteral("11");
        b.styles = {true, false, false, true};
        b.use = QStringLiteral("Y");
        return b;
    }
    // The table name is put into the SQL text because a placeholder can stand for a value but not
    // for a table; the code is bound as usual.
    int rows(const char* table, const QString& code) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rptcode = ?").arg(QLatin1String(table)), {code}).toInt();
    }
    // Owns the preview pool through Qt's parent link, so the pool is a plain pointer and must not
    // be deleted on its own. Models point at the pool too, but as locals of a test they are gone
    // before the fixture is.
    std::unique_ptr<QWidget> window;
    vw::forms::PreviewBox* pool = nullptr;
};

TEST_F(LayoutModelTest, ChoosingACodeLoadsEveryItemAndListsThem) {
    // An item reads: number, text, kind, format, left, top, width, height, font size, styles, in
    // use. Item 3 thus has left 5 and width 7, and its last 0 marks it as not in use. Numbers 1,
    // 3, 7 and 11 are expected at positions 0, 2, 6 and 10.
    layout(QStringLiteral("0007"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3, 50, 6, 12, QStringLiteral("0101")},
                                       {3, QStringLiteral("  ทาน"), 2, 1, 5, 6, 7, 8, 9, QStringLiteral("1000"), 0},
                                       {7, QStringLiteral(" "), 2},
                                       {11, QStringLiteral("DEXP"), 1, 9}});
    // Replaces the blank text stored above with NULL, to prove that a NULL text loads as a single
    // space and is listed as not in use.
    sql(QStringLiteral("UPDATE rpttable SET F7 = NULL"));
    auto m = open();
    m->chooseCode(QStringLiteral("0007"));
    EXPECT_EQ(m->state(), EditorState::Editing);
    // An item not in use still loads all its columns.
    const ItemBoxes three = m->boxesOf(2);
    // The two leading spaces must survive loading; trimming would change what is printed and
    // saved.
    EXPECT_EQ(three.source, QStringLiteral("  ทาน"));
    EXPECT_EQ(three.left, QStringLiteral("5"));
    EXPECT_EQ(three.width, QStringLiteral("7"));
    EXPECT_EQ(three.font, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(three.use, QStringLiteral("N"));
    const ItemBoxes one = m->boxesOf(0);
    // The stored "0101" is read character by character: second and fourth flag on, the others off.
    EXPECT_EQ(one.styles, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(one.fontSize, QStringLiteral("12"));
    EXPECT_EQ(one.use, QStringLiteral("Y"));
    EXPECT_EQ(m->boxesOf(6).source, QStringLiteral(" "));

    // The list goes by the text, not by the use flag: item 3 has use N and still shows its text,
    // while a blank text gives the caption for an item not in use. The list covers all 20
    // positions, whatever the layout uses.
    const QStringList list = m->itemListTexts();
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list[0], QStringLiteral(" 0 - DNAME"));
    EXPECT_EQ(list[2], QStringLiteral(" 2 -   ทาน"));  // not in use, but it has a text
    EXPECT_EQ(list[6], QStringLiteral(" 6 - ไม่ได้ใช้งาน"));
    EXPECT_EQ(list[10], QStringLiteral(" 10 - DEXP"));
    EXPECT_EQ(list[19], QStringLiteral(" 19 - ไม่ได้ใช้งาน"));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(LayoutModelTest, AddingShowsTheDefaultsOfANewLayout) {
    layout(QStringLiteral("0001"), {{2, QStringLiteral("DCODE"), 1, 3, 7, 8, 20, 4, 14, QStringLiteral("1100")}});
    addBatchRow(Record{});  // a preview can draw: the new layout starts from the items loaded last
    auto m = open();
    // Choosing the code fills the renderer's items, and cancelling leaves them there. That is what
    // the new layout picks up below.
    m->chooseCode(QStringLiteral("0001"));
    m->cancel();
    m->beginNew();
    EXPECT_EQ(m->code(), QStringLiteral("0002"));
    // Text, left and styles come from the item loaded before. Width 20, height 4, font size 14 and
    // format 3 are replaced by the defaults 100, 100, 9 and 1, and the font name is replaced too.
    const ItemBoxes b = m->boxesOf(1);
    EXPECT_EQ(b.source, QStringLiteral("DCODE"));
    EXPECT_EQ(b.left, QStringLiteral("7"));
    EXPECT_EQ(b.width, QStringLiteral("100"));
    EXPECT_EQ(b.height, QStringLiteral("100"));
    EXPECT_EQ(b.font, QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(b.fontSize, QStringLiteral("9"));
    EXPECT_EQ(b.format, QStringLiteral("1"));
    EXPECT_EQ(b.use, QStringLiteral("Y"));
    EXPECT_EQ(b.styles, (std::array<bool, 4>{true, true, false, false}));
}

// An item is of kind 1 if its text equals a catalogue name exactly, otherwise of kind 2. A
// different case or a trailing space is enough to make it plain text, and so is an empty text.
TEST_F(LayoutModelTest, KindRuleIsAnExactCatalogueMatch) {
    auto fixed = open();
    EXPECT_EQ(fixed->catalogue().size(), 19u);
    struct Case {
        QString text;
        qint16 kind;
    } cases[] = {{QStringLiteral("DCODE"), 1},      {QStringLiteral("dcode"), 2}, {QStringLiteral("DCODE "), 2},
                 {QStringLiteral("DVANTRELOK"), 2}, {QString(), 2},               {QStringLiteral("DEXPAND9"), 1}};
    for (const Case& c : cases) EXPECT_EQ(fixed->kindOf(c.text), c.kind) << c.text.toStdString();

    // The caption slots of the other data kind: a blank caption leaves its slot out.
    setSetting(QStringLiteral("expnum2"), 1);
    QStringList names, captions;
    // Both lists follow the order of the slots, so the same index means the same slot in the names
    // row and in the captions row. The slot number in each caption lets the test see which slot an
    // entry came from.
    for (const auto& s : Vantrel_Module::CaptionSlots()) {
        names << (s.columnName.isEmpty() ? QString() : s.columnName);
        captions << (s.slot == 3 ? QStringLiteral("   ") : QStringLiteral("ช่อง %1").arg(s.slot));
    }
    // Builds one textdescription row with the columns ExpText00 to ExpText24. The loop reads 25
    // texts by index, so the list given must hold at least that many.
    auto putRow = [&](const QString& code, const QStringList& texts) {
        QString cols, marks;
        QVariantList values{code};
        for (int i = 0; i < 25; ++i) {
            cols += QStringLiteral(", ExpText%1").arg(i, 2, 10, QLatin1Char('0'));
            marks += QStringLiteral(", ?");
            // An empty text is stored as NULL. The three spaces of slot 3 are not empty and go in
            // as they are, so the catalogue itself has to treat them as blank.
            values << (texts[i].isEmpty() ? QVariant() : QVariant(texts[i]));
        }
        sql(QStringLiteral("INSERT INTO textdescription (code%1) VALUES (?%2)").arg(cols, marks), values);
    };
    putRow(QStringLiteral("02"), captions);
    putRow(QStringLiteral("01"), names);
    auto bySlot = open();
    // With slot 3 left out the entries behind it move up, so index 2 carries the caption of slot
    // 4. A catalogue index must therefore not be taken for a slot number.
    ASSERT_EQ(bySlot->catalogue().size(), 18u);
    EXPECT_EQ(bySlot->catalogue()[2].name, QStringLiteral("DLOTNO"));
    EXPECT_EQ(bySlot->catalogue()[2].caption, QStringLiteral("ช่อง 4"));
    EXPECT_EQ(bySlot->kindOf(QStringLiteral("DVANTREL")), 2);
    EXPECT_EQ(bySlot->kindOf(QStringLiteral("DUNIT1")), 2);
    // The same text was kind 2 under the first catalogue: the kind depends on the data kind in
    // force as well as on the text.
    EXPECT_EQ(bySlot->kindOf(QStringLiteral("DVANTRELOK")), 1);
    EXPECT_EQ(bySlot->kindOf(QStringLiteral("TEXT08")), 1);
}

TEST(LayoutRules, FitCheckAtItsLimits) {
    // Fills just the boxes the width check reads: sheet width, stickers across, sticker width,
    // side margin and gap. Indexes start at 0, so box 5 is index 4.
    auto sheet = [](QString w, QString across, QString size, QString margin, QString gap) {
        CustomSheet c;
        c.boxes[0] = w;
        c.boxes[2] = across;
        c.boxes[4] = size;
        c.boxes[7] = margin;
        c.boxes[8] = gap;
        return c;
    };
    const QString e;
    // The rule is across x sticker width + margin + gap <= sheet width, with the gap counted once:
    // 3 x 30 + 5 + 2 = 97. Everything but the sheet width is rounded first, so 30.6 gives 3 x 31 +
    // 7 = 100 and no longer fits 97. A gap of 1.6 becomes 2, and the sum 97 is then more than a
    // sheet of 96.9.
    struct Case {
        CustomSheet c;
        bool fits;
        const char* why;
    } cases[] = {
        {sheet("97", "3", "30", "5", "2"), true, "equal fits"},
        {sheet("96", "3", "30", "5", "2"), false, "one short"},
        {sheet(e, e, e, e, e), true, "all empty"},
        {sheet(e, "1", "1", e, e), false, "empty sheet width"},
        {sheet("97", "3", "30.4", "5", "2"), true, "30.4 counts as 30"},
        {sheet("97", "3", "30.6", "5", "2"), false, "30.6 counts as 31"},
        {sheet("96.9", "3", "30", "5", "1.6"), false, "the sheet keeps its fraction"},
        {sheet("100abc", "3", "30", "5", "2"), true, "the sheet's leading number"},
        {sheet("97", "abc", "30", "5", "2"), true, "no number counts as 0"},
        {sheet("9999999999", "40000", "50000", e, e), true, "inside 32 bits"},
        {sheet("9999999999", "50000", "50000", e, e), false, "a sum past 32 bits never fits"},
        {sheet("1e2", "3", "30", "5", "2"), true, "a sheet width with an exponent"},
        {sheet("97", "3", "3e1", "5", "2"), true, "a sticker width with an exponent"},
        {sheet("97", "inf", "30", "5", "2"), false, "an infinite count"},
        {sheet("97", "3", "nan", "5", "2"), false, "NaN never fits"},
        {sheet("97", "3", "30", "1e309", "2"), false, "a margin past a double"},
    };
    // 40000 x 50000 is 2,000,000,000, inside a signed 32-bit number, and fits. 50000 x 50000 is
    // 2,500,000,000, past it, and is refused although the sheet width given is larger still. A
    // wrapped sum could turn negative and seem to fit.
    for (const Case& c : cases) EXPECT_EQ(FitsWidth(c.c), c.fits) << c.why;
    // The same rule downwards, using boxes 2, 4, 6, 7 and 10: 2 x 20 + 5 + 5 = 50 fits a height of
    // 50, and a gap of 6 makes it 51.
    CustomSheet down;
    down.boxes[1] = QStringLiteral("50");
    down.boxes[3] = QStringLiteral("2");
    down.boxes[5] = QStringLiteral("20");
    down.boxes[6] = QStringLiteral("5");
    down.boxes[9] = QStringLiteral("5");
    EXPECT_TRUE(FitsHeight(down));
    down.boxes[9] = QStringLiteral("6");
    EXPECT_FALSE(FitsHeight(down));
    // Empty boxes count as 0, and 0 across a width of 0 is an equal fit. Each check looks at its
    // own direction alone.
    EXPECT_TRUE(FitsWidth(down)) << "the width boxes are all empty";
}

TEST(LayoutRules, ListsAndCodes) {
    // The sizes run from 6 to 36 in steps of one, which makes 36 - 6 + 1 = 31 entries.
    EXPECT_EQ(FontSizes().size(), 31);
    EXPECT_EQ(FontSizes().front(), QStringLiteral("6"));
    EXPECT_EQ(FontSizes().back(), QStringLiteral("36"));
    EXPECT_EQ(FormatCodeOf(QStringLiteral("วัน")), 4);
    // Captions are matched exactly. One trailing space gives no code at all, not the nearest one.
    EXPECT_EQ(FormatCodeOf(QStringLiteral("วัน ")), std::nullopt);
    EXPECT_EQ(CaptionOfCode(FormatCaptions(), QStringLiteral("10")), QStringLiteral("วัน เดือนอย่างเต็ม ปี"));
    // A code outside the list, or none, gives an empty caption and not an error, so a stored row
    // with an odd code can still be shown.
    EXPECT_EQ(CaptionOfCode(FormatCaptions(), QStringLiteral("0")), QString());
    EXPECT_EQ(CaptionOfCode(FormatCaptions(), QString()), QString());
    EXPECT_EQ(CaptionOfCode(KindCaptions(), QStringLiteral("2")), QStringLiteral("ข้อความ"));
}

// The results fit this rule: count the rows of rpttable, add one, then go up until the code is
// free in both tables. Gaps are not looked for: with 0001 and 0003 stored the count gives 0003,
// which is taken, so 0004 is proposed and not 0002.
TEST_F(LayoutModelTest, CodeProposalIsFreeInBothTables) {
    auto m = open();
    EXPECT_EQ(m->proposeCode(), QStringLiteral("0001"));
    layout(QStringLiteral("0001"), {});
    layout(QStringLiteral("0003"), {});  // a copy to a higher code
    EXPECT_EQ(m->proposeCode(), QStringLiteral("0004"));
    addSheet(QStringLiteral("0004"), 1);  // a stray sheet row still holds its code
    EXPECT_EQ(m->proposeCode(), QStringLiteral("0005"));
    // One layout row is left, so the count gives 0002, which neither table holds. The code just
    // freed is not proposed again.
    sql(QStringLiteral("DELETE FROM rpttable WHERE rptcode = '0001'"));
    EXPECT_EQ(m->proposeCode(), QStringLiteral("0002"));
    // Codes that are not numbers count as rows too: 0003 and the twelve new ones make 13, hence
    // 0014.
    for (int i = 0; i < 12; ++i) layout(QStringLiteral("A%1").arg(i), {});
    EXPECT_EQ(m->proposeCode(), QStringLiteral("0014"));
}

TEST_F(LayoutModelTest, SaveAndLoadRoundTripOfAll221Columns) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME")}, {2, QStringLiteral("DEXP"), 1, 3}});
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    // A save puts the boxes it is given into the current item, so this choice decides that they
    // land in the F5 columns.
    m->setCurrentItem(4);
    ItemBoxes b = typed(QStringLiteral("เก็บในที่แห้ง"), QStringLiteral("12.6"));
    b.kind = QStringLiteral("2");
    ASSERT_TRUE(m->takeItemIn(4, b));
    // Written straight into the renderer, past the boxes, to reach the values a save has to mend:
    // a blank style text is stored as "0000" and an empty item text as one space.
    m->renderer().ItemFontType[8] = QStringLiteral("  ");
    m->renderer().ItemSource[9] = QString();
    m->chooseSheetType(2);
    // Typed after the last preview: the save takes it in.
    b.left = QStringLiteral("14");
    ASSERT_TRUE(m->save(b));
    EXPECT_EQ(m->state(), EditorState::Browse);
    // Saving a code that was loaded updates its row; a second row would show that it had been
    // inserted again.
    EXPECT_EQ(rows("rpttable", QStringLiteral("0001")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F5_LEFT FROM rpttable")).toInt(), 14);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F9_FONTTYPE FROM rpttable")).toString(), QStringLiteral("0000"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F10 FROM rpttable")).toString(), QStringLiteral(" "));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = '0001'")).toInt(), 2);

    // A fresh model, so the values compared below come from the tables and not from what the first
    // model still holds.
    auto again = open();
    again->chooseCode(QStringLiteral("0001"));
    const ItemBoxes back = again->boxesOf(4);
    EXPECT_EQ(back.source, QStringLiteral("เก็บในที่แห้ง"));
    EXPECT_EQ(back.kind, QStringLiteral("2"));
    EXPECT_EQ(back.left, QStringLiteral("14"));
    EXPECT_EQ(back.font, QStringLiteral("Tahoma"));
    EXPECT_EQ(back.styles, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(again->boxesOf(1).source, QStringLiteral("DEXP"));
    EXPECT_EQ(again->sheetOption(), 2);
    // Every column of the row, saved once more from what was loaded, stays the same.
    const auto before = db().openRecordset(QStringLiteral("rpttable"));
    // The values are copied out before the second save, to be compared with the row read after it.
    QVariantList first;
    for (int i = 0; i < before.fieldCount(); ++i) first << before.value(i);
    again->setCurrentItem(4);
    ASSERT_TRUE(again->save(again->boxesOf(4)));
    const auto after = db().openRecordset(QStringLiteral("rpttable"));
    ASSERT_EQ(after.fieldCount(), first.size());
    int columns = 0;
    for (int i = 0; i < after.fieldCount(); ++i) {
        // Compares rptcode and the F columns and leaves other columns out. The count guards the
        // filter: 20 items with 11 columns each, plus rptcode, make 221, so a column that went
        // missing could not pass unnoticed.
        if (after.fieldNames()[i].startsWith(u'F') || after.fieldNames()[i].compare(u"rptcode", Qt::CaseInsensitive) == 0) {
            ++columns;
            EXPECT_EQ(after.value(i).toString(), first[i].toString()) << after.fieldNames()[i].toStdString();
        }
    }
    EXPECT_EQ(columns, 221);
}

TEST_F(LayoutModelTest, NewLayoutSavedWithItsSheetAndRefusedWhenTaken) {
    auto m = open();
    m->beginNew();
    EXPECT_TRUE(m->save(std::nullopt));  // no item list yet: nothing written
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rpttable")).toInt(), 0);
    m->beginNew();
    m->chooseSheetType(1);
    ASSERT_TRUE(m->save(typed(QStringLiteral("DCODE"))));
    // A successful save also brings the model's list of codes up to date, without another load().
    EXPECT_EQ(m->codes(), QStringList{QStringLiteral("0001")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = '0001'")).toInt(), 1);

    m->beginNew();
    layout(m->code(), {});  // someone took the code meanwhile
    sink.clear();
    // The code was free when the new layout was begun, so save has to check it again. On refusal
    // the model stays in Adding with its boxes, and no sheet row is left behind under the code.
    EXPECT_FALSE(m->save(typed(QStringLiteral("DCODE"))));
    EXPECT_EQ(sink.texts(), QStringList{CodeTakenMessage()});
    EXPECT_EQ(m->state(), EditorState::Adding);
    EXPECT_EQ(rows("rptgabtable", m->code()), 0);
}

TEST_F(LayoutModelTest, RefusedWritesLeaveEveryRowAsItWas) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3}});
    // With a sheet row present the save has to update it, which is what the first trigger below
    // catches.
    addSheet(QStringLiteral("0001"), 4);
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));

    // Save: the layout row is written, the sheet row refused.
    sql(QStringLiteral("CREATE TRIGGER refuse_sheet BEFORE UPDATE ON rptgabtable BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_FALSE(m->save(typed(QStringLiteral("DCODE"), QStringLiteral("33"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F1 FROM rpttable")).toString(), QStringLiteral("DNAME"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F1_LEFT FROM rpttable")).toInt(), 2);
    EXPECT_EQ(m->state(), EditorState::Editing);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ไม่สำเร็จ")));
    // Dropped so that the next refusal can come only from the font name.
    sql(QStringLiteral("DROP TRIGGER refuse_sheet"));

    // A font name longer than its column: refused by the table, nothing written.
    ItemBoxes longFont = typed(QStringLiteral("DCODE"));
    // 21 characters. The take-in accepts the name and the database is what refuses it, so this
    // failure comes later than that of a number out of range.
    longFont.font = QStringLiteral("A font name of 21 chr");
    sink.clear();
    EXPECT_FALSE(m->save(longFont));
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F1_FONT FROM rpttable")).toString(), QStringLiteral("MS Sans Serif"));

    // A number past its column's range: refused before anything is written.
    sink.clear();
    // This one is refused while the boxes are taken in, and the message names the box at fault.
    // The item in memory is left as the failed save before it had set it, while the stored row
    // still says DNAME.
    EXPECT_FALSE(m->save(typed(QStringLiteral("DCODE"), QStringLiteral("99999999999"))));
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ระยะขอบนับจากซ้าย")));
    EXPECT_EQ(m->boxesOf(0).source, QStringLiteral("DCODE")) << "the font failure's take-in stays in memory";

    // Copy: the layout row goes in, the sheet row is refused.
    sql(QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON rptgabtable BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    sink.clear();
    EXPECT_FALSE(m->copyTo(QStringLiteral("C1")));
    EXPECT_EQ(rows("rpttable", QStringLiteral("C1")), 0);
    EXPECT_FALSE(sink.texts().contains(CopiedMessage()));
    sql(QStringLiteral("DROP TRIGGER refuse_copy"));

    // Delete: the layout row goes, the sheet row is refused.
    sql(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON rptgabtable BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    sink.clear();
    // Answers the delete question with Yes, since otherwise remove() would stop before it reached
    // the database.
    sink.script({vw::MsgAnswer::Yes});
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(rows("rpttable", QStringLiteral("0001")), 1);
    EXPECT_EQ(rows("rptgabtable", QStringLiteral("0001")), 1);
    EXPECT_EQ(m->state(), EditorState::Editing);
}

TEST_F(LayoutModelTest, DeleteAndCopyActOnTheCodeFound) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME")}});
    layout(QStringLiteral("0002"), {{1, QStringLiteral("DCODE")}});
    // Sheet type 11 marks a custom sheet. The ten numbers go to F01 to F10 and load into boxes 0
    // to 9, so F05 = 28 shows up as boxes[4].
    addSheet(QStringLiteral("0002"), 11, {60, 30, 2, 1, 28, 30, 1, 1, 1, 0});
    auto m = open();
    m->chooseCode(QStringLiteral("0002"));
    EXPECT_TRUE(m->custom.ticked);
    EXPECT_EQ(m->custom.boxes[4], QStringLiteral("28"));

    sink.script({vw::MsgAnswer::No});
    EXPECT_FALSE(m->remove());
    EXPECT_EQ(rows("rpttable", QStringLiteral("0002")), 1);

    EXPECT_FALSE(m->copyTo(QStringLiteral("   ")));
    EXPECT_FALSE(m->copyTo(QStringLiteral("0001")));
    // A sheet row without a layout. The code is not in the model's list, yet copying onto it must
    // be refused, or the copy would meet a row that is already there.
    addSheet(QStringLiteral("S9"), 1);
    EXPECT_FALSE(m->copyTo(QStringLiteral("S9"))) << "a code of the sheet table is taken too";
    // The sink has not been cleared since the delete question, so the whole sequence is compared,
    // order included.
    EXPECT_EQ(sink.texts(), (QStringList{DeleteQuestion(), BlankCodeMessage(), CodeTakenMessage(), CodeTakenMessage()}));
    sink.clear();
    // The leading space belongs to the code and is kept. A target is refused when it is blank
    // throughout, not when it merely begins with a space.
    ASSERT_TRUE(m->copyTo(QStringLiteral(" 0009")));
    EXPECT_EQ(sink.texts(), QStringList{CopiedMessage()});
    EXPECT_EQ(scalar(QStringLiteral("SELECT F1 FROM rpttable WHERE rptcode = ' 0009'")).toString(), QStringLiteral("DCODE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F05 FROM rptgabtable WHERE rptcode = ' 0009'")).toInt(), 28);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = ' 0009'")).toInt(), 11);
    EXPECT_EQ(m->state(), EditorState::Browse);
    EXPECT_TRUE(m->codes().contains(QStringLiteral(" 0009")));

    m->chooseCode(QStringLiteral("0001"));
    sink.script({vw::MsgAnswer::Yes});
    ASSERT_TRUE(m->remove());
    EXPECT_EQ(rows("rpttable", QStringLiteral("0001")), 0);
    EXPECT_EQ(rows("rpttable", QStringLiteral("0002")), 1);
    // The codes come sorted, and a space sorts before a digit. S9 is absent because it has no row
    // in rpttable.
    EXPECT_EQ(m->codes(), (QStringList{QStringLiteral(" 0009"), QStringLiteral("0002")}));
}

TEST_F(LayoutModelTest, CustomSheetNeverCarriesOverToTheNextCode) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME")}});
    layout(QStringLiteral("0002"), {{1, QStringLiteral("DCODE")}});
    addSheet(QStringLiteral("0001"), 11, {60, 30, 2, 1, 28, 30, 1, 1, 1, 0});
    addSheet(QStringLiteral("0002"), 1);
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    ASSERT_TRUE(m->custom.ticked);
    ItemBoxes empty = typed(QString());
    // The save reports success although nothing is written, so a caller cannot take true as proof
    // of a stored change. This path must also not let the custom sheet leak into the next code.
    ASSERT_TRUE(m->save(empty));  // an empty item text writes nothing
    m->chooseCode(QStringLiteral("0002"));
    EXPECT_FALSE(m->custom.ticked);
    EXPECT_EQ(m->custom.boxes[0], QString());
    EXPECT_EQ(m->sheetOption(), 1);
    ASSERT_TRUE(m->save(m->boxesOf(0)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = '0002'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = '0001'")).toInt(), 11);

    // Saving with Custom ticked writes 11 and the boxes, whatever option is set.
    m->chooseCode(QStringLiteral("0002"));
    m->custom.ticked = true;
    // These boxes have to pass the fit check first: 3 x 31 + 2 + 0 = 95 across 100, and 2 x 24 + 1
    // + 0 = 49 down 50. 30.6 is stored rounded as 31; "x" and the empty box are stored as 0.
    m->custom.boxes = {QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("2"),
                       QStringLiteral("30.6"), QStringLiteral("24"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("x"), QString()};
    ASSERT_TRUE(m->save(m->boxesOf(0)));
    // Saving unticks Custom, so the next layout does not start as a custom sheet by accident.
    EXPECT_FALSE(m->custom.ticked);
    const auto row = db().openRecordset(QStringLiteral("SELECT * FROM rptgabtable WHERE rptcode = '0002'"));
    EXPECT_EQ(row.value(QStringLiteral("F00")).toInt(), 11);
    EXPECT_EQ(row.value(QStringLiteral("F05")).toInt(), 31);
    EXPECT_EQ(row.value(QStringLiteral("F09")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("F10")).toInt(), 0);
}

TEST_F(LayoutModelTest, NewOnAnEmptyBatchListsTwentyItemsNotInUse) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3}, {3, QStringLiteral("DEXP"), 1, 3, 5, 9}});
    auto m = open();
    int listed = 0;
    // Counts how often the model asks for its item list to be redrawn. It is reset after cancel()
    // so that beginNew() alone is measured.
    m->onItemList = [&] { ++listed; };
    m->chooseCode(QStringLiteral("0001"));
    // The position outlives both cancel() and beginNew(), which is why the save below fills the F3
    // columns.
    m->setCurrentItem(2);
    m->cancel();
    listed = 0;
    m->beginNew();
    EXPECT_EQ(listed, 1) << "the item list is rebuilt at once";
    const QStringList list = m->itemListTexts();
    ASSERT_EQ(list.size(), 20);
    for (int p = 0; p < 20; ++p) EXPECT_EQ(list[p], ItemListText(p, QString())) << p;
    // The boxes offer use Y for an item that has no text yet. Items left blank are still stored
    // with use 0, as F1 shows further down.
    const ItemBoxes shown = m->boxesOf(2);
    EXPECT_EQ(shown.source, QStringLiteral(" "));
    EXPECT_EQ(shown.left, QStringLiteral("0"));
    EXPECT_EQ(shown.width, QStringLiteral("100"));
    EXPECT_EQ(shown.use, QStringLiteral("Y"));

    // What is typed for the item is saved without a print first; the other items not in use.
    ASSERT_TRUE(m->save(typed(QStringLiteral("DLOTNO"), QStringLiteral("6"))));
    const QString code = QStringLiteral("0002");
    ASSERT_EQ(rows("rpttable", code), 1);
    const auto row = db().openRecordset(QStringLiteral("SELECT * FROM rpttable WHERE rptcode = ?"), {code});
    EXPECT_EQ(row.value(QStringLiteral("F3")).toString(), QStringLiteral("DLOTNO"));
    EXPECT_EQ(row.value(QStringLiteral("F3_LEFT")).toInt(), 6);
    EXPECT_EQ(row.value(QStringLiteral("F3_USE")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("F1")).toString(), QStringLiteral(" ")) << "nothing of 0001 came along";
    EXPECT_EQ(row.value(QStringLiteral("F1_USE")).toInt(), 0);
    // No sheet type was chosen and 0001 has no sheet row, so the new layout is stored with type 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE rptcode = ?"), {code}).toInt(), 3);

    // The preview still has nothing to draw.
    m->chooseCode(code);
    sink.clear();
    m->preview(m->boxesOf(2));
    EXPECT_EQ(sink.texts(), QStringList{vw::sticker_print::noBatchDataMessage()});

    // With a batch row the preview lists the items, as they stand.
    m->cancel();
    addBatchRow(Record{});
    listed = 0;
    m->beginNew();
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(m->boxesOf(2).source, QStringLiteral("DLOTNO"));
}

TEST_F(LayoutModelTest, ACustomSheetLeavesTheStandardSheetAlone) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME")}});
    layout(QStringLiteral("0002"), {{1, QStringLiteral("DCODE")}});
    addSheet(QStringLiteral("0001"), 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    addSheet(QStringLiteral("0002"), 11, {60, 30, 2, 1, 28, 30, 1, 1, 1, 0});
    // addSheet is given values for F01 to F10, so F20 is set by hand. Different values in the two
    // rows show which one the model loaded.
    sql(QStringLiteral("UPDATE rptgabtable SET F20 = 20 WHERE rptcode = '0001'"));
    sql(QStringLiteral("UPDATE rptgabtable SET F20 = 99 WHERE rptcode = '0002'"));
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    m->cancel();
    m->chooseCode(QStringLiteral("0002"));
    ASSERT_TRUE(m->custom.ticked);
    EXPECT_EQ(m->custom.boxes[0], QStringLiteral("60"));
    // Loading a custom sheet fills the custom boxes and nothing else. The option and GapValue stay
    // as 0001 left them: type 4, then 1 to 10, and 20 at index 20 in place of the 99 of 0002.
    EXPECT_EQ(m->sheetOption(), 4);
    const auto& gap = m->renderer().GapValue;
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(gap[k], k == 0 ? 4 : k) << "GapValue " << k;
    EXPECT_EQ(gap[20], 20);

    // Unticked, the standard sheet on show is what is saved, with the values it came with.
    m->custom.ticked = false;
    // The standard values replace the custom ones in the row of 0002, F20 included, so no mixture
    // of two sheets is stored.
    ASSERT_TRUE(m->save(m->boxesOf(0)));
    const auto row = db().openRecordset(QStringLiteral("SELECT * FROM rptgabtable WHERE rptcode = '0002'"));
    EXPECT_EQ(row.value(QStringLiteral("F00")).toInt(), 4);
    EXPECT_EQ(row.value(QStringLiteral("F01")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("F05")).toInt(), 5);
    EXPECT_EQ(row.value(QStringLiteral("F20")).toInt(), 20);
}

TEST_F(LayoutModelTest, NumbersPastTheirColumnAreRefused) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3, 40, 5, 10}});
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    // The member pointer picks the box under test. Each case gives the label that the message must
    // contain, or the text the box shows once the number is taken in. Positions and sizes are held
    // to 32 bits, up to 2147483647, and the font size to 16 bits, up to 32767.
    struct Case {
        QString ItemBoxes::*box;
        const char* label;
        QString typed;
        const char* taken;  // nullptr: refused
    } cases[] = {
        {&ItemBoxes::left, "ระยะขอบนับจากซ้าย", QStringLiteral("1e309"), nullptr},
        {&ItemBoxes::left, "ระยะขอบนับจากซ้าย", QStringLiteral("-1e309"), nullptr},
        {&ItemBoxes::top, "ระยะขอบนับจากบน", QStringLiteral("1E400"), nullptr},
        {&ItemBoxes::width, "ความกว้างของข้อมูล", QStringLiteral("inf"), nullptr},
        {&ItemBoxes::width, "ความกว้างของข้อมูล", QStringLiteral("-Infinity"), nullptr},
        {&ItemBoxes::height, "ความสูงของข้อมูล", QStringLiteral("nan"), nullptr},
        {&ItemBoxes::left, "ระยะขอบนับจากซ้าย", QStringLiteral("1e10"), nullptr},
        {&ItemBoxes::left, "ระยะขอบนับจากซ้าย", QStringLiteral("2147483648"), nullptr},
        {&ItemBoxes::fontSize, "ขนาดตัวอักษร", QStringLiteral("32768"), nullptr},
        {&ItemBoxes::fontSize, "ขนาดตัวอักษร", QString(400, QLatin1Char('9')), nullptr},
        {&ItemBoxes::left, nullptr, QStringLiteral("2147483647"), "2147483647"},
        {&ItemBoxes::top, nullptr, QStringLiteral("-2147483648"), "-2147483648"},
        {&ItemBoxes::left, nullptr, QStringLiteral("1e3"), "1000"},
        {&ItemBoxes::width, nullptr, QStringLiteral("2.5E1"), "25"},
        {&ItemBoxes::height, nullptr, QStringLiteral("1e-400"), "0"},
        {&ItemBoxes::left, nullptr, QStringLiteral("abc"), "0"},
        {&ItemBoxes::left, nullptr, QStringLiteral("12.6"), "13"},
        {&ItemBoxes::fontSize, nullptr, QStringLiteral("32767"), "32767"},
    };
    for (const Case& c : cases) {
        // Starts each round from a known valid item, so the result does not depend on the case
        // before it.
        ASSERT_TRUE(m->takeItemIn(0, typed(QStringLiteral("DNAME"))));
        const ItemBoxes before = m->boxesOf(0);
        // The text differs from the one held. If a take-in stored the text before it found the bad
        // number, DCODE would show up in the item.
        ItemBoxes b = typed(QStringLiteral("DCODE"));
        b.*c.box = c.typed;
        sink.clear();
        const bool taken = m->takeItemIn(0, b);
        // Cut to 12 characters so that the case of 400 nines does not flood the failure message.
        const std::string what = c.typed.left(12).toStdString();
        EXPECT_EQ(taken, c.taken != nullptr) << what;
        if (c.taken) {
            EXPECT_EQ(m->boxesOf(0).*c.box, QString::fromLatin1(c.taken)) << what;
            EXPECT_EQ(sink.count(), 0) << what;
        } else {
            EXPECT_EQ(m->boxesOf(0).source, before.source) << what << ": the item keeps what it held";
            EXPECT_EQ(m->boxesOf(0).*c.box, before.*c.box) << what;
            ASSERT_EQ(sink.count(), 1) << what;
            EXPECT_TRUE(sink.texts()[0].contains(QString::fromUtf8(c.label))) << sink.texts()[0].toStdString();
        }
    }

    // At save, nothing of the layout is written either; nor of a custom sheet past its fields.
    const auto stored = [&] { return scalar(QStringLiteral("SELECT F1 || F1_LEFT FROM rpttable")).toString(); };
    sink.clear();
    EXPECT_FALSE(m->save(typed(QStringLiteral("DCODE"), QStringLiteral("1e309"))));
    EXPECT_EQ(sink.count(), 1);
    m->custom.ticked = true;
    // 1e309 is past a double, while 3e10 is finite but past 32 bits. The grid itself is small, 1 x
    // 40 across and 1 x 30 down, so it is the stored range that matters here and not the fit.
    for (const QString& huge : {QStringLiteral("1e309"), QStringLiteral("inf"), QStringLiteral("3e10")}) {
        m->custom.boxes = {huge, QStringLiteral("80"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("40"),
                           QStringLiteral("30")};
        sink.clear();
        EXPECT_FALSE(m->save(typed(QStringLiteral("DCODE")))) << huge.toStdString();
        EXPECT_EQ(sink.count(), 1) << huge.toStdString();
    }
    EXPECT_EQ(stored(), QStringLiteral("DNAME2"));
    EXPECT_EQ(rows("rptgabtable", QStringLiteral("0001")), 0);
    // A custom size with an exponent is saved as the number it stands for.
    m->custom.boxes = {QStringLiteral("1e2"), QStringLiteral("80"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("4.5e1"), QStringLiteral("30")};
    // The refused saves have left the layout open and Custom ticked, so the corrected sheet can be
    // saved without choosing the code again.
    ASSERT_TRUE(m->save(typed(QStringLiteral("DCODE"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F01 FROM rptgabtable WHERE rptcode = '0001'")).toInt(), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F05 FROM rptgabtable WHERE rptcode = '0001'")).toInt(), 45);
}

TEST_F(LayoutModelTest, SaveRefusesACustomGridThatDoesNotFitItsSheet) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3}});
    // Both directions fit exactly: 3 x 30 + 5 + 2 = 97 and 2 x 24 + 1 + 1 = 50. Making the sheet
    // one smaller or any other part larger breaks the fit.
    addSheet(QStringLiteral("0001"), 11, {97, 50, 3, 2, 30, 24, 1, 5, 2, 1});
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    ASSERT_TRUE(m->custom.ticked);
    struct Case {
        int box;  // 1..10
        QString typed;
        const char* why;
    } cases[] = {{1, QStringLiteral("96"), "3 x 30 + 5 + 2 is 97 mm across"},
                 {3, QStringLiteral("4"), "a fourth sticker across"},
                 {6, QStringLiteral("25"), "2 x 25 + 1 + 1 is 52 mm down"},
                 {10, QStringLiteral("26"), "a gap down of 26"}};
    // Each case changes one box: 97 across no longer fits 96, a fourth sticker needs 4 x 30 + 7 =
    // 127, a height of 25 needs 52, and a gap down of 26 needs 2 x 24 + 1 + 26 = 75.
    for (const Case& c : cases) {
        CustomSheet typed = m->custom;
        typed.boxes[c.box - 1] = c.typed;
        m->custom = typed;
        sink.clear();
        // The local variable hides the fixture's method of the same name, so the call has to go
        // through this.
        EXPECT_FALSE(m->save(this->typed(QStringLiteral("DCODE"), QStringLiteral("9")))) << c.why;
        EXPECT_EQ(sink.texts(), QStringList{FitMessage()}) << c.why;
        EXPECT_EQ(m->state(), EditorState::Editing) << c.why;
        EXPECT_TRUE(m->custom.ticked) << c.why;
        EXPECT_EQ(m->custom.boxes, typed.boxes) << c.why << ": what was typed stays";
        // Loads the stored sheet again, so the next case starts with one wrong box and not with
        // those of earlier cases as well.
        m->chooseCode(QStringLiteral("0001"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT F1_LEFT FROM rpttable")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F01 FROM rptgabtable")).toInt(), 97);
    // Equal fits; a standard sheet is not checked against boxes it does not use.
    ASSERT_TRUE(m->save(typed(QStringLiteral("DCODE"), QStringLiteral("9"))));
    m->chooseCode(QStringLiteral("0001"));
    // A width of 10 could never hold this grid. The save still succeeds because Custom is unticked
    // and the boxes are not used.
    m->custom.boxes[0] = QStringLiteral("10");
    m->custom.ticked = false;
    EXPECT_TRUE(m->save(typed(QStringLiteral("DCODE"))));
}

TEST_F(LayoutModelTest, StoredSheetTypesAsShown) {
    struct Case {
        QVariant f00;
        int option;
        bool message;
    } cases[] = {{4, 4, false}, {0, 3, false}, {QVariant(), 3, false}, {7, 3, true}, {10, 3, true}, {5, 5, false}};
    // One model serves all cases although their rows are added later, so choosing a code has to
    // read the row from the database at that moment.
    auto m = open();
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("T%1").arg(n++);
        layout(code, {{1, QStringLiteral("DNAME")}});
        addSheet(code, c.f00, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        sink.clear();
        // Puts another type on show first. An expected 3 then comes from the load and is not left
        // over from the case before.
        m->chooseSheetType(1);
        m->chooseCode(code);
        EXPECT_EQ(m->sheetOption(), c.option) << code.toStdString();
        // The type put in place of an unknown one goes into the renderer too, while the other
        // values load as stored: index 7 holds F07 even for types 7 and 10. Zero and NULL become 3
        // silently; 7 and 10 do so with a message.
        EXPECT_EQ(m->renderer().GapValue[0], c.option);
        EXPECT_EQ(m->renderer().GapValue[7], 7);
        EXPECT_EQ(sink.count(), c.message ? 1 : 0) << code.toStdString();
        EXPECT_FALSE(m->custom.ticked);
        m->cancel();
    }
    layout(QStringLiteral("N"), {});
    m->chooseSheetType(5);
    m->chooseCode(QStringLiteral("N"));
    EXPECT_EQ(m->sheetOption(), 3) << "a code without a sheet row is a six-sticker sheet";
}

TEST_F(LayoutModelTest, PreviewsDrawOnTheLabelPool) {
    layout(QStringLiteral("0001"), {{1, QStringLiteral("DNAME"), 1, 1, 2, 3, 40, 5}, {2, QStringLiteral("DLOTNO"), 1, 1, 2, 9}});
    auto m = open();
    m->chooseCode(QStringLiteral("0001"));
    int rebuilt = 0;
    // Counts list rebuilds. Just the three previews that draw add to it, which gives the 3 checked
    // at the end.
    m->onItemList = [&] { ++rebuilt; };

    // An empty batch: the message, and nothing is taken in.
    m->preview(typed(QStringLiteral("DCODE")));
    EXPECT_EQ(sink.texts(), QStringList{vw::sticker_print::noBatchDataMessage()});
    EXPECT_EQ(m->boxesOf(0).source, QStringLiteral("DNAME"));
    EXPECT_EQ(rebuilt, 0);

    addBatchRow(Record{});
    sink.clear();
    m->chooseSheetType(2);
    m->preview(typed(QStringLiteral("DCODE"), QStringLiteral("2")));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(m->boxesOf(0).source, QStringLiteral("DCODE"));
    const double scale = m->renderer().PreviewScale;
    // Type 2 on the editor: the third sticker lies 26 mm down.
    EXPECT_TRUE(!pool->label(41)->isHidden());
    EXPECT_EQ(pool->label(41)->caption(), QStringLiteral("PARA500"));
    EXPECT_DOUBLE_EQ(pool->label(41)->topTwips(), (26 + 4) * scale);
    EXPECT_DOUBLE_EQ(pool->label(22)->leftTwips(), (43 + 2) * scale);
    EXPECT_EQ(pool->label(22)->caption(), QStringLiteral("L6701A"));
    // Label 81 would begin a fifth sticker. It has to stay hidden, or remains of a larger sheet
    // would show.
    EXPECT_FALSE(!pool->label(81)->isHidden());

    m->chooseSheetType(5);
    // With no boxes given nothing is taken in, so the left of 2 from the preview before still
    // applies: the second sticker starts at 56, and its item at 56 + 2.
    m->preview(std::nullopt);
    EXPECT_DOUBLE_EQ(pool->label(21)->leftTwips(), (56 + 2) * scale);
    EXPECT_FALSE(!pool->label(81)->isHidden());

    // The custom grid from the boxes, in millimetres.
    m->custom.ticked = true;
    m->custom.boxes = {QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("2"), QStringLiteral("2"),
                       QStringLiteral("45"), QStringLiteral("30"), QStringLiteral("4"), QStringLiteral("3"),
                       QStringLiteral("1"), QStringLiteral("2")};
    m->preview(typed(QStringLiteral("DCODE"), QStringLiteral("5")));
    EXPECT_EQ(pool->scaleMode(), vw::forms::ScaleMode::Millimetres);
    // Sticker 4 (row 2, column 2): left 3 + 1 + 45, top 4 + 2 + 30.
    EXPECT_TRUE(!pool->label(61)->isHidden());
    // Read with left() and top() in millimetres, without PreviewScale. The item's own place comes
    // on top of the sticker's: 49 + 5 = 54 across and 36 + 4 = 40 down.
    EXPECT_DOUBLE_EQ(pool->label(61)->left(), 3 + 1 + 45 + 5);
    EXPECT_DOUBLE_EQ(pool->label(61)->top(), 4 + 2 + 30 + 4);
    EXPECT_EQ(pool->label(61)->caption(), QStringLiteral("PARA500"));
    EXPECT_FALSE(!pool->label(81)->isHidden());
    EXPECT_EQ(rebuilt, 3);
}

}  // namespace
