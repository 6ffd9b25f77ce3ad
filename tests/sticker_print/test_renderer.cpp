// Renderer state, layout loading, stickers per sheet, captions, fonts and the custom-grid preview.
#include "sticker_fixture.h"

#include "platform/db/jet_errors.h"
#include "platform/printing/recording_printer.h"
#include "schema_and_helpers/vantrel_module.h"
#include "sticker_print/renderer.h"

using namespace vw::sticker_print;
using namespace vwtest::sticker;

namespace {

// Adds nothing to StickerTest's database, preview and message sink. Most tests here set item
// fields or load a layout into a state, call one renderer function and look at the state, the
// labels or the collected messages.
class Renderer : public StickerTest {};

}  // namespace

// GetStickerAmt goes by the sheet row of stickerCode, and no layout has to be loaded first. Types
// 1, 2 and 5 have their own counts, and type 11 multiplies its two: 3 x 7 = 21, 3 x 0 = 0. The
// other types here, a Null type and a code without a row give 6. T10 shows that the counts in the
// row matter for type 11 alone: it has 3 x 7 as well and still gives 6.
TEST_F(Renderer, StickersPerSheetByTheCodesSheetRow) {
    struct Case {
        QString code;
        QVariant type;
        QVariant across, down;
        int want;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("T1"), 1, {}, {}, 1},
        {QStringLiteral("T2"), 2, {}, {}, 4},
        {QStringLiteral("T3"), 3, {}, {}, 6},
        {QStringLiteral("T4"), 4, {}, {}, 6},  // not the 8 the editor's caption names
        {QStringLiteral("T5"), 5, {}, {}, 4},
        {QStringLiteral("G37"), 11, 3, 7, 21},
        {QStringLiteral("G30"), 11, 3, 0, 0},
        {QStringLiteral("T0"), 0, {}, {}, 6},
        {QStringLiteral("T10"), 10, 3, 7, 6},
        {QStringLiteral("T12"), 12, {}, {}, 6},
        {QStringLiteral("TN"), QVariant(), {}, {}, 6},
        {QStringLiteral("O'Neil"), 2, {}, {}, 4},  // an apostrophe is looked up like any text
    };
    for (const Case& c : cases) addSheet(c.code, c.type, {210, 297, c.across, c.down});
    auto s = makeState(Host::Repack, QString());
    for (const Case& c : cases) {
        s->stickerCode = c.code;
        EXPECT_EQ(GetStickerAmt(*s), c.want) << c.code.toStdString();
    }
    s->stickerCode = QStringLiteral("NOSHEET");
    EXPECT_EQ(GetStickerAmt(*s), 6);

    // A custom grid without counts reaches the caller, which reports it.
    addSheet(QStringLiteral("GNULL"), 11, {210, 297, QVariant(), 4});
    s->stickerCode = QStringLiteral("GNULL");
    // The Null count is neither taken as 0 nor reported here. The error goes up to the caller, so
    // a caller has to be ready to catch it.
    EXPECT_THROW(GetStickerAmt(*s), vw::Error);
    EXPECT_EQ(sink.count(), 0);
}

// Item n of the layout is stored at index n - 1. A load resets the use flag of items the new code
// leaves out but not their other fields, so code reading the arrays must test ItemUse before it
// trusts a source, position or font.
TEST_F(Renderer, LoadingALayoutFillsUsedItemsAndKeepsTheRest) {
    addLayout(QStringLiteral("A"), {{1, QStringLiteral("dname"), 1, 1, 2, 3, 30, 5, 11, QStringLiteral("1010")},
                                    {2, QStringLiteral("x")},
                                    {3, QStringLiteral("y")},
                                    {5, QStringLiteral("DNAME")},
                                    {20, QStringLiteral("dexp"), 1, 3, 7, 8, 9, 4, 12, QStringLiteral("0001")}});
    addLayout(QStringLiteral("B"), {{1, QStringLiteral("dlotno")}});
    auto s = makeState(Host::Repack, QStringLiteral("A"));
    ASSERT_TRUE(LoadChosenCode(*s));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(s->ItemUse[0], 1);
    // Layout A has no item 4, so its flag is 0 after the load.
    EXPECT_EQ(s->ItemUse[3], 0);
    EXPECT_EQ(s->ItemSource[0], QStringLiteral("dname"));
    EXPECT_EQ(s->ItemLeft[0], 2);
    EXPECT_EQ(s->ItemFontSize[0], 11);
    EXPECT_EQ(s->ItemFontType[0], QStringLiteral("1010"));
    EXPECT_EQ(s->ItemSource[19], QStringLiteral("dexp"));  // item 20 at index 19
    EXPECT_EQ(s->ItemFieldType[19], 3);
    EXPECT_EQ(s->ItemUse[20], 0);  // index 20 is never written

    s->stickerCode = QStringLiteral("B");
    ASSERT_TRUE(LoadChosenCode(*s));
    EXPECT_EQ(s->ItemUse[4], 0);
    EXPECT_EQ(s->ItemSource[4], QStringLiteral("DNAME"));  // kept from A, no longer used
    EXPECT_EQ(s->ItemSource[0], QStringLiteral("dlotno"));
}

// Two Nulls are treated differently. A Null style string becomes a single blank, while a Null
// position is reported and leaves the old value in the state.
TEST_F(Renderer, NullColumnsOfAUsedItem) {
    addLayout(QStringLiteral("N"), {{1, QStringLiteral("dname")}, {2, QStringLiteral("dlotno"), 1, 1, 4, 4}});
    sql(QStringLiteral("UPDATE rpttable SET F1_FONTTYPE = NULL, F2_LEFT = NULL WHERE rptcode = 'N'"));
    auto s = makeState(Host::Repack, QStringLiteral("N"));
    // Set beforehand so that a kept value can be told from one reset to 0.
    s->ItemLeft[1] = 77;
    ASSERT_TRUE(LoadChosenCode(*s));
    // ApplyItemFont turns a style on for anything but a zero, so this blank gives bold, italic,
    // underline and strikethrough together.
    EXPECT_EQ(s->ItemFontType[0], QStringLiteral(" "));  // a blank, no message
    EXPECT_EQ(sink.count(), 1);                          // the Null left only
    EXPECT_EQ(s->ItemLeft[1], 77);
    EXPECT_EQ(s->ItemTop[1], 4);  // the next column is still read
}

// The lookup fails before the state is touched, so layout A is still loaded afterwards. A caller
// has to heed the false result, or it would go on to draw the earlier code's items.
TEST_F(Renderer, ACodeWithoutALayoutGivesOneMessageAndChangesNothing) {
    addLayout(QStringLiteral("A"), {{1, QStringLiteral("dname")}});
    auto s = makeState(Host::Repack, QStringLiteral("A"));
    ASSERT_TRUE(LoadChosenCode(*s));
    s->stickerCode = QStringLiteral("ZZZ");
    EXPECT_FALSE(LoadChosenCode(*s));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noLayoutMessage(QStringLiteral("ZZZ")));
    EXPECT_EQ(s->ItemSource[0], QStringLiteral("dname"));
    // And on its own, given a recordset with no row.
    sink.clear();
    // After the failed load rsLayout has no row, which makes it a ready case for calling the
    // loader by itself.
    EXPECT_FALSE(LoadStickerLayout(*s, s->rsLayout));
    EXPECT_EQ(sink.count(), 1);
}

// A different caption on each of the 120 labels shows that hiding changes visibility and leaves
// the text as it was.
TEST_F(Renderer, HidingThePoolKeepsCaptions) {
    auto s = makeState(Host::DrugForm, QString());
    for (int i = 1; i <= 120; ++i) {
        preview()->label(i)->setCaption(QString::number(i));
        preview()->label(i)->setVisible(true);
    }
    HidePreviewLabels(*s);
    for (int i = 1; i <= 120; ++i) {
        EXPECT_TRUE(preview()->label(i)->isHidden());
        EXPECT_EQ(preview()->label(i)->caption(), QString::number(i));
    }
}

// With kind 1 the caption comes from a batch column and the format says how. Dates are text with
// the year first, cut by position: 25670115 gives year 2567, month 01 and day 15, so format 3
// makes 15/01/2567. The three columns used hold a date, a blank and a Null, since formats differ
// in how they treat the last two.
TEST_F(Renderer, CaptionsOfEveryFormat) {
    addLayout(QStringLiteral("C"), {});
    Record r;
    addBatchRow(r);
    sql(QStringLiteral("UPDATE printpack SET dproduce = '25670115', dpack = ' ', dexp = NULL"));
    auto s = makeState(Host::Repack, QStringLiteral("C"));
    // Opened after the update, so the row already holds the blank and the Null.
    auto row = db().openRecordset(QStringLiteral("printpack"));
    struct Case {
        int format;
        QString date, blank, null;
    };
    const std::vector<Case> cases = {
        {1, "25670115", " ", " "},
        {2, "25670115", "0", "0"},
        {3, "15/01/2567", "__/__/____", "raises"},
        {4, "15", " ", "raises"},
        {5, "01", "", "raises"},
        {6, "2567", " ", "raises"},
        {7, "ม.ค.", "", "raises"},
        {8, "มกราคม", "", "raises"},
        {9, "15 ม.ค. 2567", "__/__/____", "raises"},
        {10, "15 มกราคม 2567", "__/__/____", "raises"},
    };
    s->ItemType[0] = 1;
    for (const Case& c : cases) {
        s->ItemFieldType[0] = static_cast<qint16>(c.format);
        for (auto [column, want] : {std::pair{"dproduce", c.date}, std::pair{"dpack", c.blank}, std::pair{"dexp", c.null}}) {
            s->ItemSource[0] = QString::fromLatin1(column);
            // The word raises in the table is a marker for an expected exception, not a caption.
            if (want == QLatin1String("raises")) {
                // The date and part formats take the value as text: Null is refused.
                EXPECT_THROW(GetItemCaption(*s, 1, row), vw::Error) << c.format;
                continue;
            }
            const auto got = GetItemCaption(*s, 1, row);
            ASSERT_TRUE(got) << c.format;
            EXPECT_EQ(*got, want) << "format " << c.format << " of " << column;
        }
    }
    // No date check: the characters are taken as they stand.
    sql(QStringLiteral("UPDATE printpack SET dproduce = '25670230'"));
    // The recordset was opened before this update and has to be read again to see it. 25670230
    // names a 30 February, yet the 02 is simply turned into the month's name.
    row.requery();
    s->ItemSource[0] = QStringLiteral("DPRODUCE");  // names compare without regard to case
    s->ItemFieldType[0] = 8;
    EXPECT_EQ(*GetItemCaption(*s, 1, row), QStringLiteral("กุมภาพันธ์"));

    // A literal whatever the format; no caption for other kinds and formats.
    s->ItemType[0] = 2;
    // Formats 0 and 11 give no caption for a column, but a literal ignores its format and comes
    // back unchanged.
    for (qint16 f : {0, 3, 11}) {
        s->ItemFieldType[0] = f;
        s->ItemSource[0] = QStringLiteral("ข้อความ");
        EXPECT_EQ(*GetItemCaption(*s, 1, row), QStringLiteral("ข้อความ"));
    }
    // An unknown kind or format is not an error: the result is an empty optional, which a caller
    // must test before using it.
    for (auto [kind, format] : {std::pair{1, 0}, std::pair{1, 11}, std::pair{0, 1}, std::pair{3, 1}}) {
        s->ItemType[0] = static_cast<qint16>(kind);
        s->ItemFieldType[0] = static_cast<qint16>(format);
        s->ItemSource[0] = QStringLiteral("dname");
        EXPECT_FALSE(GetItemCaption(*s, 1, row)) << kind << "/" << format;
    }
    // A column the batch lacks, or a blank source.
    s->ItemType[0] = 1;
    s->ItemFieldType[0] = 1;
    // A missing column, by contrast, throws. Whether the user hears of it is up to the caller: the
    // preview keeps quiet on Repack and reports it on RepackExt.
    for (const QString& source : {QStringLiteral("nosuch"), QStringLiteral(" ")}) {
        s->ItemSource[0] = source;
        try {
            GetItemCaption(*s, 1, row);
            ADD_FAILURE() << "no error for " << source.toStdString();
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), vw::db::jet::ItemNotFound);
        }
    }
}

// The characters of the style string stand, in order, for bold, italic, underline and
// strikethrough. A style is off where its character is 0 and on otherwise, even where the string
// is too short. So 0x0 gives off, on, off, and then on for the missing fourth.
TEST_F(Renderer, FontStylesTurnOnForEveryCharacterButZero) {
    auto s = makeState(Host::Repack, QString());
    vw::printing::RecordingPrinterObject p;
    struct Case {
        QString styles;
        bool b, i, u, st;
    };
    for (const Case& c : std::vector<Case>{{"1010", true, false, true, false},
                                           {"0000", false, false, false, false},
                                           {"1", true, true, true, true},
                                           {" ", true, true, true, true},
                                           {"0x0", false, true, false, true}}) {
        s->ItemFont[0] = QStringLiteral("Loma");
        s->ItemFontSize[0] = 14;
        s->ItemFontType[0] = c.styles;
        ApplyItemFont(p, *s, 1);
        // The same item is applied to a printer and to a preview label, so that paper and screen
        // are held to the same styles.
        ApplyItemFont(*preview()->label(1), *s, 1);
        const auto& f = p.font();
        EXPECT_EQ(f.name, QStringLiteral("Loma"));
        EXPECT_EQ(f.size, 14.0f);
        EXPECT_EQ((std::vector<bool>{f.bold, f.italic, f.underline, f.strikethrough}),
                  (std::vector<bool>{c.b, c.i, c.u, c.st}))
            << c.styles.toStdString();
        const auto* l = preview()->label(1);
        EXPECT_EQ((std::vector<bool>{l->fontBold(), l->fontItalic(), l->fontUnderline(), l->fontStrikethru()}),
                  (std::vector<bool>{c.b, c.i, c.u, c.st}))
            << c.styles.toStdString();
        EXPECT_EQ(l->fontSize(), 14.0);
    }
}

// Gives the preview tests layout G, whose four items cover the cases of a sticker: a column, a
// literal, a column the batch lacks, and an item not in use. Tests add the sheet row through
// sheet() and the batch row themselves, because some need either one to be empty.
class GridPreview : public Renderer {
protected:
    void SetUp() override {
        Renderer::SetUp();
        addLayout(QStringLiteral("G"), {{1, QStringLiteral("dname"), 1, 1, 2, 3, 30, 5},
                                        {2, QStringLiteral("ข้อความ"), 2, 0, 1, 10, 20, 4},
                                        {3, QStringLiteral("nosuch"), 1, 1, 1, 16, 20, 4},
                                        {4, QStringLiteral("dlotno"), 1, 1, 1, 20, 0, 4, 10, "0000", 0}});
    }
    // With these values the first sticker starts at (3 + 2, 5 + 1) = (5, 6), and the next ones
    // follow 40 mm to the right and 25 mm down.
    void sheet(QVariant type, QVariant across = 2, QVariant down = 3) {
        addSheet(QStringLiteral("G"), type, {100, 100, across, down, 40, 25, 5, 3, 2, 1});
    }
};

// Item j of sticker k, with k from 0, is shown by label 20 * k + j. Type 10 is previewed as a grid
// here.
TEST_F(GridPreview, StickersAtTheirOriginsInMillimetres) {
    sheet(10);
    addBatchRow(Record{});
    auto s = makeState(Host::Repack, QStringLiteral("G"));
    ASSERT_TRUE(LoadChosenCode(*s));
    ASSERT_TRUE(PreviewsAsGrid(*s));
    // Put there before drawing to show what happens to an item whose column is missing: its label
    // is placed and shown, but keeps the text it had.
    preview()->label(3)->setCaption(QStringLiteral("earlier"));
    DrawSheetPreview(*s);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();  // the missing column: silent
    EXPECT_EQ(preview()->scaleMode(), vw::forms::ScaleMode::Millimetres);
    const QPointF origins[] = {{5, 6}, {45, 6}, {5, 31}, {45, 31}, {5, 56}, {45, 56}};
    for (int k = 0; k < 6; ++k) {
        auto* name = preview()->label(20 * k + 1);
        // isVisibleTo asks whether the label would show if the preview did, so the test need not
        // put the preview on screen.
        EXPECT_TRUE(name->isVisibleTo(preview()));
        EXPECT_NEAR(name->left(), origins[k].x() + 2, 0.01) << k;
        EXPECT_NEAR(name->top(), origins[k].y() + 3, 0.01) << k;
        EXPECT_NEAR(name->labelWidth(), 30, 0.01);
        EXPECT_NEAR(name->labelHeight(), 5, 0.01);
        EXPECT_EQ(name->caption(), Record{}.dname);
        EXPECT_EQ(preview()->label(20 * k + 2)->caption(), QStringLiteral("ข้อความ"));
        EXPECT_TRUE(preview()->label(20 * k + 3)->isVisibleTo(preview()));  // shown, caption kept
        EXPECT_TRUE(preview()->label(20 * k + 4)->isHidden());              // not in use
        for (int j = 5; j <= 20; ++j) EXPECT_TRUE(preview()->label(20 * k + j)->isHidden());
    }
    EXPECT_EQ(preview()->label(3)->caption(), QStringLiteral("earlier"));
    // Item 1 of the fourth sticker: label 61 at (47, 34), 30 x 5 mm.
    EXPECT_NEAR(preview()->label(61)->left(), 47, 0.01);
    EXPECT_NEAR(preview()->label(61)->top(), 34, 0.01);
}

// The same missing column that Repack passes over is reported on this host, once for each of the 2
// x 3 stickers.
TEST_F(GridPreview, ExtendedScreenReportsAMissingColumn) {
    sheet(11);
    sql(QStringLiteral("UPDATE Constant1 SET ExpNum2 = 1"));
    addBatchRow(Record{}, QStringLiteral("printpackext"));
    auto s = makeState(Host::RepackExt, QStringLiteral("G"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawSheetPreview(*s);
    EXPECT_EQ(sink.count(), 6);  // once per sticker
    EXPECT_EQ(preview()->label(1)->caption(), Record{}.dname);  // read from printpackext
}

// An empty batch brings one message; a grid without stickers brings none. In both cases the whole
// pool must end up hidden, so that no earlier drawing stays behind.
TEST_F(GridPreview, EmptyBatchAndEmptyGrid) {
    sheet(11);
    auto s = makeState(Host::Repack, QStringLiteral("G"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawSheetPreview(*s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noBatchDataMessage());
    // The break inside the message is a line feed followed by a carriage return, and this check
    // holds it to that order.
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("previewpicture\n\rกรุณา")));
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(preview()->label(i)->isHidden());

    sink.clear();
    addBatchRow(Record{});
    sql(QStringLiteral("UPDATE rptgabtable SET F03 = 0 WHERE RptCode = 'G'"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawSheetPreview(*s);
    EXPECT_EQ(sink.count(), 0);
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(preview()->label(i)->isHidden());
}

// 2 x 4 makes eight stickers, but the pool of 120 labels has room for six. The rest are left out
// without a message.
TEST_F(GridPreview, MoreThanSixStickersShowTheFirstSix) {
    sheet(11, 2, 4);
    addBatchRow(Record{});
    auto s = makeState(Host::Repack, QStringLiteral("G"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawSheetPreview(*s);
    EXPECT_EQ(sink.count(), 0);
    // Label 101 is 20 * 5 + 1, item 1 of the sixth sticker. That one starts at y = 6 + 2 * 25 =
    // 56, and the item lies 3 mm below.
    EXPECT_TRUE(preview()->label(101)->isVisibleTo(preview()));
    EXPECT_NEAR(preview()->label(101)->top(), 56 + 3, 0.01);  // the sixth, row 3
}

// The layout editor draws with neither a sticker code nor a sheet row. gridFromControls supplies
// the grid, and beforeGeometry gets its chance to change the items before they are drawn, which is
// why the caption reads edited and not old.
TEST_F(GridPreview, TheEditorsBoxesStandForTheSheetRow) {
    addBatchRow(Record{});
    auto s = makeState(Host::LayoutEditor, QString());
    // The editor's own loader, then the item being edited copied in.
    s->ItemUse[0] = 1;
    s->ItemType[0] = 2;
    s->ItemSource[0] = QStringLiteral("old");
    s->ItemFont[0] = QStringLiteral("MS Sans Serif");
    s->ItemFontSize[0] = 9;
    s->beforeGeometry = [&] { s->ItemSource[0] = QStringLiteral("edited"); };
    s->gridFromControls = [] {
        SheetGrid g;
        g.across = 1;
        g.down = 1;
        g.left = 7;
        return std::optional<SheetGrid>(g);
    };
    DrawSheetPreview(*s);
    EXPECT_EQ(preview()->label(1)->caption(), QStringLiteral("edited"));
    // The item's own left was not set, so the 7 comes from the grid alone.
    EXPECT_NEAR(preview()->label(1)->left(), 7, 0.01);
    // Label 21 would be item 1 of a second sticker, which a 1 x 1 grid does not have.
    EXPECT_TRUE(preview()->label(21)->isHidden());
}
