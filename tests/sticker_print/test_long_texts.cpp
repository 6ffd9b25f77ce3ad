// Texts longer than their sticker: drawn condensed to end at its right edge, on paper and in
// the previews, on every kind of sheet; and the delivered layouts, whose lines stand apart.
#include "sticker_fixture.h"

#include "platform/forms/scale.h"
#include "platform/printing/printer_object.h"
#include "platform/printing/recording_printer.h"
#include "resources/factory_layouts.h"
#include "sticker_print/renderer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>

using namespace vw::sticker_print;
using namespace vwtest::sticker;
using vw::printing::PrinterFont;
using vw::printing::RecordingPrinterObject;

namespace {

// As long as pharm.dname holds (40), with vowels below the letters.
const QString kLongName = QStringLiteral("ยาน้ำแขวนตะกอนอะม็อกซีซิลลินสูตรหนุ่มรู้");

class LongTexts : public StickerTest {
protected:
    void SetUp() override {
        StickerTest::SetUp();
        vw::printing::installFontSubstitutions();
        // The name at 2 mm from the sticker's left, 14 points: wider than any sticker here;
        // the lot number fits.
        addLayout(QStringLiteral("L"), {{1, QStringLiteral("dname"), 1, 1, 2, 1, 60, 7, 14, QStringLiteral("1000")},
                                        {2, QStringLiteral("dlotno"), 1, 1, 2, 9, 20, 5, 9}});
        Record r;
        r.dname = kLongName;
        addBatchRow(r);
        addBatchRow(r, QStringLiteral("printpackext"));
    }
};

}  // namespace

TEST_F(LongTexts, ALongTextPrintsCondensedToItsStickersEdgeOnEverySheet) {
    ASSERT_EQ(kLongName.size(), 40);
    struct Case {
        Host host;
        int type;
        std::vector<QVariant> grid;  // F01..F10 of a custom sheet
        std::vector<double> lefts;   // the stickers' left edges across, in mm
        double width;                // how wide each sticker is
    };
    const std::vector<Case> cases = {
        {Host::Repack, 3, {}, {0, 43}, 43},
        {Host::Repack, 4, {}, {0, 43}, 43},
        {Host::Repack, 2, {}, {0, 43}, 43},
        {Host::RepackExt, 2, {}, {0, 50}, 50},
        {Host::Repack, 1, {}, {0}, 85},
        {Host::RepackExt, 3, {}, {0, 43}, 43},
        // Custom grid: 3 across of 60 mm, left margin 4 and gap 2.
        {Host::Repack, 11, {210, 297, 3, 2, 60, 30, 5, 4, 2, 1}, {6, 66, 126}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "host " << int(c.host) << " type " << c.type);
        sql(QStringLiteral("DELETE FROM rptgabtable WHERE rptcode = 'L'"));
        addSheet(QStringLiteral("L"), c.type, c.grid);
        auto s = makeState(c.host, QStringLiteral("L"));
        ASSERT_TRUE(LoadChosenCode(*s));
        RecordingPrinterObject p;
        vw::db::Recordset rs;
        if (c.type == 11) PrintSheet(*s, p, rs);
        else PrintStickers(*s, p, rs);
        EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        int names = 0;
        for (const auto& t : p.texts()) {
            // The sticker the text stands on: the last left edge at or before the item's place.
            double left = 0;
            for (double l : c.lefts)
                if (l + 2 <= t.xMm + 1e-6) left = l;
            const double right = left + c.width;
            const double end = t.xMm + vw::printing::textWidthMm(t.font, t.text);
            EXPECT_LE(end, right + 1e-6) << t.text.toStdString() << " at " << t.xMm;
            if (t.text == kLongName) {
                ++names;
                EXPECT_LT(t.font.stretch, 100);
                EXPECT_GT(end, right - 1.0);  // condensed no more than it must
            } else {
                EXPECT_EQ(t.font.stretch, 100) << t.text.toStdString();
            }
        }
        EXPECT_GT(names, 0);
    }
}

// The previews draw it the same way, each in its own unit: the standard sheet's stickers
// 43 mm apart at 80 twips a millimetre, a custom grid's in millimetres. A label shows nothing
// past its own box, so a text longer than its box is condensed to the box.
TEST_F(LongTexts, ThePreviewsCondenseItTheSameWay) {
    const QString longLot = QStringLiteral("LOT-").leftJustified(50, QLatin1Char('7'));
    sql(QStringLiteral("UPDATE printpack SET dlotno = ?"), {longLot});
    struct Case {
        int type;
        std::vector<QVariant> grid;
        vw::forms::ScaleMode unit;
        double right1, right2;  // the first two stickers' right edges in that unit
    };
    const std::vector<Case> cases = {
        {3, {}, vw::forms::ScaleMode::Twips, 43 * 80, 86 * 80},
        {11, {210, 297, 2, 2, 60, 30, 5, 4, 2, 1}, vw::forms::ScaleMode::Millimetres, 66, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sql(QStringLiteral("DELETE FROM rptgabtable WHERE rptcode = 'L'"));
        addSheet(QStringLiteral("L"), c.type, c.grid);
        auto s = makeState(Host::Repack, QStringLiteral("L"));
        ASSERT_TRUE(LoadChosenCode(*s));
        DrawPreview(*s);
        EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        EXPECT_EQ(preview()->scaleMode(), c.unit);
        for (int sticker = 0; sticker < 2; ++sticker) {
            vw::forms::PreviewLabel* name = preview()->label(20 * sticker + 1);
            vw::forms::PreviewLabel* lot = preview()->label(20 * sticker + 2);
            ASSERT_FALSE(name->isHidden());
            EXPECT_EQ(name->caption(), kLongName);
            EXPECT_LT(name->fontStretch(), 100);
            // In pixels, as the label draws it: from its left to the sticker's edge.
            const double edgeTwips = vw::forms::toTwips(sticker == 0 ? c.right1 : c.right2, c.unit);
            const int edge = preview()->pixelOf(edgeTwips, 0).x();
            const int start = preview()->pixelOf(name->leftTwips(), 0).x();
            const double width = QFontMetricsF(name->font(), name).horizontalAdvance(kLongName);
            EXPECT_LE(start + width, edge + 1e-6);
            EXPECT_GT(start + width, edge - 0.05 * (edge - start));
            // The lot number within its 20 mm box, every character shown.
            EXPECT_EQ(lot->caption(), longLot);
            EXPECT_LT(lot->fontStretch(), 100);
            const double lotWidth = QFontMetricsF(lot->font(), lot).horizontalAdvance(lot->caption());
            EXPECT_LE(lotWidth, lot->width() + 1e-6);
            EXPECT_GT(lotWidth, 0.9 * lot->width());
        }
        // A short caption drawn on the same label later takes its own width again.
        sql(QStringLiteral("UPDATE printpack SET dname = 'สั้น'"));
        DrawPreview(*s);
        EXPECT_EQ(preview()->label(1)->fontStretch(), 100);
        sql(QStringLiteral("UPDATE printpack SET dname = ?"), {kLongName});
    }
}

// No two lines of a delivered layout touch: each line's text takes the face's full height
// (the vowels below the letters included) from its top, and the last ends within the sticker.
TEST(DeliveredLayouts, NoTwoLinesOverlapAndEveryLineEndsWithinItsSticker) {
    vw::printing::installFontSubstitutions();
    // The sticker of each delivered layout, in mm.
    const std::map<QString, QSizeF> stickers = {
        {QStringLiteral("0001"), {43, 16}},  // six on a sheet, 43 mm across and 16 down
        {QStringLiteral("0002"), {85, 48}},  // one on a sheet
        {QStringLiteral("0003"), {70, 37}},  // the custom grid's F05 x F06
    };
    ASSERT_EQ(vw::delivered::factoryLayouts().size(), stickers.size());
    for (const auto& layout : vw::delivered::factoryLayouts()) {
        const QString code = QString::fromLatin1(layout.code);
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(stickers.count(code));
        const QSizeF sticker = stickers.at(code);
        if (layout.sheet.type == 11) EXPECT_EQ(QSizeF(layout.sheet.grid[4], layout.sheet.grid[5]), sticker);
        std::map<int, double> lines;  // top -> where its tallest text ends
        for (const auto& item : layout.items) {
            PrinterFont f;
            f.name = QString::fromLatin1(vw::delivered::kFactoryFont);
            f.size = static_cast<float>(item.fontSize);
            f.bold = item.style[0] != '0';
            const double bottom = item.top + vw::printing::lineHeightMm(f);
            lines[item.top] = std::max(lines[item.top], bottom);
            EXPECT_LE(item.left + item.width, sticker.width()) << item.text;
        }
        double above = 0;
        for (const auto& [top, bottom] : lines) {
            EXPECT_GE(top, above) << "the line at " << top << " mm starts before the one above ends at " << above;
            above = bottom;
        }
        EXPECT_LE(above, sticker.height());
    }
}
