// The standard-sheet preview: sheet types, placements by host, labels in twips, captions,
// and what one drawing leaves for the next.
#include "sticker_fixture.h"

#include "schema_and_helpers/vantrel_module.h"
#include "sticker_print/renderer.h"

using namespace vw::sticker_print;
using namespace vwtest::sticker;

namespace {

// The preview tests share one layout, code S, and read each drawing back from the preview form's
// pool of labels. Item j of sticker k, counting stickers from 0, is label 20 * k + j: label 41 is
// item 1 of the third sticker, label 23 is item 3 of the second. The label numbers in the tests
// below follow from this.
class StandardPreview : public StickerTest {
protected:
    // Puts in neither a batch row nor a sheet row. Each test adds its own, and the empty-batch
    // test depends on there being none.
    void SetUp() override {
        StickerTest::SetUp();
        // Item 1 a data item, 2 a literal, 3 a column the batch lacks, 4 not in use.
        addLayout(QStringLiteral("S"), {{1, QStringLiteral("dlotno"), 1, 1, 10, 2, 30, 5},
                                        {2, QStringLiteral("ข้อความ"), 2, 0, 1, 8, 11, 11},
                                        {3, QStringLiteral("nosuch"), 1, 1, 1, 14, 20, 4},
                                        {4, QStringLiteral("dname"), 1, 1, 0, 0, 30, 5, 10, "0000", 0}});
    }
    // The numbers come out in rising order, so the result can be compared directly with itemsOn().
    // isHidden() tells whether the label itself was hidden, while isVisible() would also be false
    // as long as the form around it is not shown.
    std::vector<int> visibleLabels() const {
        std::vector<int> out;
        for (int i = 1; i <= kPoolSize; ++i)
            if (!preview()->label(i)->isHidden()) out.push_back(i);
        return out;
    }
    // The labels expected to show for the first stickers, in rising order: itemsOn(2) gives 1, 2,
    // 3, 21, 22, 23. Item 4 is left out by default because the layout does not use it.
    static std::vector<int> itemsOn(int stickers, std::initializer_list<int> items = {1, 2, 3}) {
        std::vector<int> out;
        for (int k = 0; k < stickers; ++k)
            for (int j : items) out.push_back(20 * k + j);
        return out;
    }
};

// Leaves only the positions, so that one comparison covers how many stickers there are, their
// order and their offsets. Numbers and label bases are checked separately.
std::vector<QPointF> offsetsOf(const std::vector<StickerPlacement>& ps) {
    std::vector<QPointF> out;
    for (const StickerPlacement& p : ps) out.push_back(p.offsetMm);
    return out;
}

}  // namespace

// Needs no database and no form: the host and the sheet type alone decide the placements. A type
// the host has no sheet for, 0 and negative ones included, gives an empty list and no error.
TEST(PreviewPlacements, EverySheetTypeOnEveryHost) {
    using P = std::vector<QPointF>;
    // Offsets in millimetres, two columns 43 mm apart, filled from left to right and then down in
    // rows of 16 mm.
    const P type3 = {{0, 0}, {43, 0}, {0, 16}, {43, 16}, {0, 32}, {43, 32}};
    // The same two columns as type 3, but the first row starts 7 mm down and the rows are 13 mm
    // apart: 7, 20, 33.
    const P type4 = {{0, 7}, {43, 7}, {0, 20}, {43, 20}, {0, 33}, {43, 33}};
    struct Case {
        Host host;
        int type;
        P want;
    };
    // Type 2 is the one that changes with the host: the second column is at 43 or 48 mm and the
    // second row at 24, 22 or 26 mm. Type 5 gives stickers in the layout editor but none on the
    // repack screen or the drug form.
    const std::vector<Case> cases = {
        {Host::Repack, 1, {{0, 0}}},
        {Host::Repack, 2, {{0, 0}, {43, 0}, {0, 24}, {43, 24}}},
        {Host::Repack, 3, type3},
        {Host::Repack, 4, type4},
        {Host::Repack, 5, {}},
        {Host::Repack, 0, {}},
        {Host::Repack, 10, {}},
        {Host::Repack, -1, {}},
        {Host::DrugForm, 2, {{0, 0}, {43, 0}, {0, 24}, {43, 24}}},
        {Host::DrugForm, 3, type3},
        {Host::DrugForm, 5, {}},
        {Host::RepackExt, 2, {{0, 0}, {48, 0}, {0, 22}, {48, 22}}},
        {Host::RepackExt, 4, type4},
        {Host::LayoutEditor, 2, {{0, 0}, {43, 0}, {0, 26}, {43, 26}}},
        {Host::LayoutEditor, 5, {{0, 0}, {56, 0}, {0, 24}, {56, 24}}},
    };
    for (const Case& c : cases) {
        RendererState s(c.host);
        s.TwoPerPrint = 1;  // the printed second block never reaches the six-sticker pool
        const auto ps = PreviewPlacements(s, c.type);
        EXPECT_EQ(offsetsOf(ps), c.want) << int(c.host) << " type " << c.type;
        // Numbers count from 1 and label bases go up by 20, in the order of the placements: the
        // third sticker has number 3 and base 40. For an empty list the loop checks nothing.
        for (size_t k = 0; k < ps.size(); ++k) {
            EXPECT_EQ(ps[k].number, int(k) + 1);
            EXPECT_EQ(ps[k].labelBase, 20 * int(k));
        }
    }
    // Printing keeps its own type-2 placements.
    EXPECT_EQ(StandardOffsets(RendererState(Host::Repack), 2), (P{{0, 0}, {43, 0}, {0, 26}, {43, 26}}));
}

// Label left = item left x PreviewScale + offset x 80; sizes x 80, on types 2 to 4 only above 10.
TEST_F(StandardPreview, LabelsInTwipsBySheetTypeAndScale) {
    struct Case {
        QVariant type;
        qint32 scale;
        int label;
        double left, top, width, height;
    };
    // No label has a negative size, so -1 can stand for "unchanged" without being mistaken for an
    // expected width or height.
    const double keep = -1;  // the label's size before the drawing
    // Label 101 is item 1 of the sixth sticker, offset 43 and 32 mm: left 10 x 80 + 43 x 80 =
    // 4240, top 2 x 80 + 32 x 80 = 2720. At scale 100, label 21 is at 10 x 100 + 43 x 80 = 4440,
    // since only the item's own position takes the scale.
    const std::vector<Case> cases = {
        {3, 80, 1, 800, 160, 2400, keep},              // 30 mm wide, 5 mm high: the height stays
        {3, 80, 21, 800 + 3440, 160, 2400, keep},      // sticker 2, 43 mm across
        {3, 80, 41, 800, 160 + 1280, 2400, keep},      // sticker 3, 16 mm down
        {3, 80, 101, 800 + 3440, 160 + 2560, 2400, keep},
        {3, 80, 2, 80, 640, 880, 880},                 // 11 mm: just above 10
        {3, 80, 3, 80, 1120, 1600, keep},
        {4, 80, 1, 800, 160 + 560, 2400, keep},        // type 4 starts 7 mm down
        {4, 80, 61, 800 + 3440, 160 + 1600, 2400, keep},
        {2, 80, 41, 800, 160 + 1920, 2400, keep},
        {1, 80, 1, 800, 160, 2400, 400},               // type 1: the item's size always
        {1, 80, 3, 80, 1120, 1600, 320},
        {3, 100, 21, 1000 + 3440, 200, 2400, keep},    // positions follow the scale, offsets do not
        {3, 0, 21, 3440, 0, 2400, keep},               // scale 0: every item at the corner
    };
    for (const Case& c : cases) {
        // Takes away the sheet row of the case before, so that the code has just the type of this
        // one.
        sql(QStringLiteral("DELETE FROM rptgabtable WHERE RptCode = 'S'"));
        addBatchRow(Record{});
        auto s = makeState(Host::Repack, QStringLiteral("S"));
        s->PreviewScale = c.scale;
        addSheet(QStringLiteral("S"), c.type);
        // The code is loaded before the drawing and after its sheet row is in place. A failed load
        // ends the test, as the drawing would have no layout to show.
        ASSERT_TRUE(LoadChosenCode(*s));
        auto* l = preview()->label(c.label);
        // Read just before the drawing, so that a size expected to stay is compared with what this
        // label really had and not with an assumed default.
        const double w0 = l->labelWidth(), h0 = l->labelHeight();
        DrawStickerPreview(*s);
        EXPECT_EQ(preview()->scaleMode(), vw::forms::ScaleMode::Twips);
        EXPECT_FALSE(l->isHidden()) << c.label;
        EXPECT_DOUBLE_EQ(l->left(), c.left) << "type " << c.type.toInt() << " label " << c.label;
        EXPECT_DOUBLE_EQ(l->top(), c.top) << "type " << c.type.toInt() << " label " << c.label;
        EXPECT_DOUBLE_EQ(l->labelWidth(), c.width == keep ? w0 : c.width) << c.label;
        EXPECT_DOUBLE_EQ(l->labelHeight(), c.height == keep ? h0 : c.height) << c.label;
        sql(QStringLiteral("DELETE FROM printpack"));
    }
    // Item 3 names a column the batch lacks in every case above, and this host still says nothing
    // about it.
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

// A missing sheet row, a 0 and a null type all fall back to type 3 with its six stickers. A type
// that has no placements on this host, such as 5 or 9, is not replaced by the default: nothing is
// shown.
TEST_F(StandardPreview, SheetTypeFromTheCodesRow) {
    addBatchRow(Record{});
    struct Case {
        const char* what;
        std::optional<QVariant> type;  // no sheet row when empty
        std::vector<int> visible;
    };
    const std::vector<Case> cases = {
        {"no sheet row", std::nullopt, itemsOn(6)},
        {"F00 0", QVariant(0), itemsOn(6)},
        {"F00 empty", QVariant(QMetaType::fromType<int>()), itemsOn(6)},
        {"type 1", QVariant(1), itemsOn(1)},
        {"type 2", QVariant(2), itemsOn(4)},
        {"type 4", QVariant(4), itemsOn(6)},
        {"type 5", QVariant(5), {}},
        {"type 9", QVariant(9), {}},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM rptgabtable WHERE RptCode = 'S'"));
        if (c.type) addSheet(QStringLiteral("S"), *c.type);
        auto s = makeState(Host::Repack, QStringLiteral("S"));
        ASSERT_TRUE(LoadChosenCode(*s));
        // Emptied before each drawing, so that a recordset found set afterwards can only have been
        // opened by this drawing.
        Vantrel_Module::SharedRecordset = vw::db::Recordset();
        DrawStickerPreview(*s);
        EXPECT_EQ(visibleLabels(), c.visible) << c.what;
        // Without placements the drawing ends before it opens the batch. Otherwise GapValue[0]
        // holds the type really used: the row's own, or 3 where the row is missing, null or 0 (a
        // null QVariant gives 0 from toInt()).
        if (c.visible.empty()) EXPECT_FALSE(Vantrel_Module::SharedRecordset.isSet()) << c.what << ": batch opened";
        else EXPECT_EQ(s->GapValue[0], c.type && c.type->toInt() != 0 ? c.type->toInt() : 3) << c.what;
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(StandardPreview, EveryStickerShowsTheFirstRowAndLabelsKeepTheirCaptions) {
    Record first, second;
    // The two rows differ in the lot number, so a drawing that moved on one row per sticker would
    // show SECOND somewhere.
    second.dlotno = QStringLiteral("SECOND");
    addBatchRow(first);
    addBatchRow(second);
    auto s = makeState(Host::Repack, QStringLiteral("S"));
    // Label 23 is item 3 of the second sticker, whose column does not exist. The caption set here
    // shows whether the drawing writes to a label it has no value for.
    preview()->label(23)->setCaption(QStringLiteral("earlier"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawStickerPreview(*s);
    EXPECT_EQ(sink.count(), 0);  // the missing column passes in silence
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(preview()->label(20 * k + 1)->caption(), first.dlotno) << k;
        EXPECT_EQ(preview()->label(20 * k + 2)->caption(), QStringLiteral("ข้อความ"));
    }
    // The label is placed and shown like the others; only its caption is left alone.
    EXPECT_EQ(preview()->label(23)->caption(), QStringLiteral("earlier"));
    EXPECT_FALSE(preview()->label(23)->isHidden());

    // A one-sticker sheet after the six-sticker one: only the first sticker shows.
    addSheet(QStringLiteral("S"), 1);
    // The same state and form are used again on purpose: the labels of stickers 2 to 6 are showing
    // from the first drawing and have to be hidden by this one.
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawStickerPreview(*s);
    EXPECT_EQ(visibleLabels(), itemsOn(1));
    EXPECT_EQ(preview()->label(21)->caption(), first.dlotno);  // hidden, caption kept
}

TEST_F(StandardPreview, MissingColumnIsReportedOnlyOnTheExtendedScreen) {
    addBatchRow(Record{}, QStringLiteral("printpackext"));
    sql(QStringLiteral("UPDATE Constant1 SET ExpNum2 = 1"));
    addSheet(QStringLiteral("S"), 2);
    auto s = makeState(Host::RepackExt, QStringLiteral("S"));
    ASSERT_TRUE(LoadChosenCode(*s));
    DrawStickerPreview(*s);
    EXPECT_EQ(sink.count(), 4);  // item 3 on each of the four stickers
    EXPECT_EQ(preview()->label(1)->caption(), Record{}.dlotno);
    // Taking the difference of two stickers' labels drops the item's own position and leaves the
    // offset: 48 x 80 = 3840 across and 22 x 80 = 1760 down, the type-2 steps of this host.
    EXPECT_DOUBLE_EQ(preview()->label(21)->left() - preview()->label(1)->left(), 3840);
    EXPECT_DOUBLE_EQ(preview()->label(41)->top() - preview()->label(1)->top(), 1760);
}

// One message for an empty batch, whatever the layout holds; nothing is drawn.
TEST_F(StandardPreview, AnEmptyBatchIsSaidOnce) {
    for (Host h : {Host::Repack, Host::DrugForm}) {
        // Cleared for each host, so that the list below holds only this drawing's messages.
        // Comparing the whole list also proves that the message is not repeated per item or per
        // sticker.
        sink.clear();
        auto s = makeState(h, QStringLiteral("S"));
        ASSERT_TRUE(LoadChosenCode(*s));
        DrawStickerPreview(*s);
        EXPECT_EQ(sink.texts(), QStringList{noBatchDataMessage()}) << int(h);
        EXPECT_TRUE(visibleLabels().empty());
    }
}

// The drug form shows the batch of the data kind in use; the repack screen always printpack.
TEST_F(StandardPreview, TheDrugFormReadsTheBatchOfTheDataKind) {
    // The two batches hold different lot numbers, so the caption of label 1 tells which table was
    // read.
    Record normal, extended;
    extended.dlotno = QStringLiteral("EXTLOT");
    addBatchRow(normal);
    addBatchRow(extended, QStringLiteral("printpackext"));
    struct Case {
        Host host;
        int kind;
        QString lot;
    };
    for (const Case& c : {Case{Host::DrugForm, 0, normal.dlotno}, Case{Host::DrugForm, 1, extended.dlotno},
                          Case{Host::Repack, 1, normal.dlotno}}) {
        setSetting(QStringLiteral("ExpNum2"), c.kind);
        auto s = makeState(c.host, QStringLiteral("S"));
        ASSERT_TRUE(LoadChosenCode(*s));
        DrawStickerPreview(*s);
        EXPECT_EQ(preview()->label(1)->caption(), c.lot) << int(c.host) << " kind " << c.kind;
    }
}

// The caption table of dates cut by position: the value's text, formats 1 to 10.
TEST_F(StandardPreview, CaptionsOfDateTextsByFormat) {
    // want[f - 1] is the caption in format f. Formats 3, 9 and 10 trim the text before cutting it,
    // formats 4 to 8 cut it as it stands: " 25610315" gives month 03 in format 3 but 10 in format
    // 5. The year is the first four characters, the month the next two and the day the last two,
    // so "2561" gives day 61 and no month. A month such as 13 has no name and leaves two blanks
    // between day and year.
    struct Case {
        QString value;
        std::array<QString, 10> want;
    };
    // (The batch's text columns take no empty text, so that case cannot reach a caption.)
    const std::vector<Case> cases = {
        {"25610315", {"25610315", "25610315", "15/03/2561", "15", "03", "2561", "มี.ค.", "มีนาคม", "15 มี.ค. 2561",
                      "15 มีนาคม 2561"}},
        {"2561", {"2561", "2561", "61//2561", "61", "", "2561", "", "", "61  2561", "61  2561"}},
        {"25611315", {"25611315", "25611315", "15/13/2561", "15", "13", "2561", "", "", "15  2561", "15  2561"}},
        {"2561031", {"2561031", "2561031", "31/03/2561", "31", "03", "2561", "มี.ค.", "มีนาคม", "31 มี.ค. 2561",
                     "31 มีนาคม 2561"}},
        {" 25610315", {" 25610315", "25610315", "15/03/2561", "15", "10", " 256", "ต.ค.", "ตุลาคม", "15 มี.ค. 2561",
                       "15 มีนาคม 2561"}},
        {"25610315 ", {"25610315 ", "25610315", "15/03/2561", "5 ", "03", "2561", "มี.ค.", "มีนาคม", "15 มี.ค. 2561",
                       "15 มีนาคม 2561"}},
        {" ", {" ", "0", "__/__/____", " ", "", " ", "", "", "__/__/____", "__/__/____"}},
    };
    addBatchRow(Record{});
    auto s = makeState(Host::Repack, QStringLiteral("S"));
    // The item is set up by hand instead of loaded from the layout. The arrays count from 0 and
    // GetItemCaption counts from 1, so index 0 is item 1.
    s->ItemType[0] = 1;
    s->ItemSource[0] = QStringLiteral("dlotno");
    for (const Case& c : cases) {
        sql(QStringLiteral("UPDATE printpack SET dlotno = ?"), {c.value});
        // Opened after the update, so that the row carries the text of this case.
        const auto row = db().openRecordset(QStringLiteral("printpack"));
        for (int f = 1; f <= 10; ++f) {
            s->ItemFieldType[0] = static_cast<qint16>(f);
            const auto got = GetItemCaption(*s, 1, row);
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.want[static_cast<size_t>(f - 1)]) << "'" << c.value.toStdString() << "' format " << f;
        }
    }
    // Format 2 rounds to two decimals first, then to a whole number.
    for (auto [stored, want] : {std::pair{2.5, "3"}, std::pair{2.496, "3"}, std::pair{0.4, "0"}}) {
        // 2.496 is the value that shows both steps: rounded at once it would be 2, but by way of
        // 2.50 it becomes 3. 2.5 giving 3 shows that a half goes up and not to the even number.
        sql(QStringLiteral("UPDATE printpack SET dunit1 = ?"), {stored});
        s->ItemSource[0] = QStringLiteral("dunit1");
        s->ItemFieldType[0] = 2;
        EXPECT_EQ(*GetItemCaption(*s, 1, db().openRecordset(QStringLiteral("printpack"))), QLatin1String(want))
            << stored;
    }
}
