// The printer object's rules, seen through the recording printer object.
#include "platform/core/error.h"
#include "platform/printing/printers.h"
#include "platform/printing/recording_printer.h"

#include <QFontInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vw::printing;
using Text = RecordingPrinterObject::Text;

namespace {

class PrinterObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        installFontSubstitutions();
        p.setScaleMode(ScaleMode::Millimeters);
    }
    RecordingPrinterObject p;
};

}  // namespace

TEST_F(PrinterObjectTest, PrintsAtTheCurrentPositionAndMovesToTheNextLine) {
    PrinterFont f;
    f.name = QStringLiteral("Microsoft Sans Serif");
    f.size = 11;
    f.bold = true;
    f.underline = true;
    p.setFont(f);
    p.setFontTransparent(false);
    p.setCurrentX(48.0f);
    p.setCurrentY(36.0f);
    p.print(QStringLiteral("15/01/2567"));

    ASSERT_EQ(p.texts().size(), 1u);
    const Text& t = p.texts()[0];
    EXPECT_EQ(t.xMm, 48.0);
    EXPECT_EQ(t.yMm, 36.0);
    EXPECT_EQ(t.font, f);
    EXPECT_FALSE(t.transparent);
    EXPECT_EQ(t.text, QStringLiteral("15/01/2567"));

    const float line = p.textHeight(QStringLiteral("x"));
    EXPECT_NEAR(line, lineHeightMm(f), 1e-4);
    EXPECT_GT(line, 3.0f);  // an 11 point line is about 4 to 6 mm
    EXPECT_LT(line, 7.0f);
    EXPECT_EQ(p.currentX(), 0.0f);
    EXPECT_FLOAT_EQ(p.currentY(), 36.0f + line);

    p.print(QStringLiteral("next"));
    EXPECT_EQ(p.texts()[1].xMm, 0.0);
    EXPECT_NEAR(p.texts()[1].yMm, 36.0 + line, 1e-4);
}

TEST_F(PrinterObjectTest, ALineBreakStartsTheNextLineAtTheLeft) {
    p.setCurrentX(20.0f);
    p.setCurrentY(10.0f);
    p.print(QStringLiteral("one\r\ntwo\nthree"));
    const float line = p.textHeight(QStringLiteral("x"));
    ASSERT_EQ(p.texts().size(), 3u);
    EXPECT_EQ(p.texts()[0].xMm, 20.0);
    EXPECT_EQ(p.texts()[1].xMm, 0.0);
    EXPECT_NEAR(p.texts()[1].yMm, 10.0 + line, 1e-4);
    EXPECT_NEAR(p.texts()[2].yMm, 10.0 + 2 * line, 1e-4);
    EXPECT_NEAR(p.currentY(), 10.0 + 3 * line, 1e-4);
    EXPECT_NEAR(p.textHeight(QStringLiteral("one\ntwo")), 2 * line, 1e-4);
}

TEST(PrinterObjectScale, PositionsAreKeptOnThePaperWhenTheUnitChanges) {
    RecordingPrinterObject p;
    EXPECT_EQ(p.scaleMode(), ScaleMode::Twips);
    p.setCurrentX(1440.0f);
    p.setCurrentY(2880.0f);
    p.setScaleMode(ScaleMode::Millimeters);
    EXPECT_FLOAT_EQ(p.currentX(), 25.4f);
    EXPECT_FLOAT_EQ(p.currentY(), 50.8f);

    struct Case { ScaleMode mode; float x; double mm; };
    const Case cases[] = {{ScaleMode::Twips, 567.0f, 10.0012},
                          {ScaleMode::Points, 72.0f, 25.4},
                          {ScaleMode::Inches, 2.0f, 50.8},
                          {ScaleMode::Millimeters, 43.0f, 43.0},
                          {ScaleMode::Centimeters, 5.1f, 51.0}};
    for (const Case& c : cases) {
        p.setScaleMode(c.mode);
        p.setCurrentX(c.x);
        p.setCurrentY(0.0f);
        p.print(QStringLiteral("x"));
        EXPECT_NEAR(p.texts().back().xMm, c.mm, 1e-4) << static_cast<int>(c.mode);
    }
    p.setScaleMode(ScaleMode::Millimeters);
    EXPECT_FLOAT_EQ(p.scaleWidth(), 210.0f);
    EXPECT_FLOAT_EQ(p.scaleHeight(), 297.0f);
    const float widthMm = p.textWidth(QStringLiteral("Sticker"));
    p.setScaleMode(ScaleMode::Twips);
    EXPECT_NEAR(p.textWidth(QStringLiteral("Sticker")), widthMm * 1440.0 / 25.4, 0.01);
}

TEST_F(PrinterObjectTest, FontSizesOutsideTheRangeAreRefused) {
    const PrinterFont before = p.font();
    for (float bad : {0.0f, -1.0f, 2160.5f, std::numeric_limits<float>::quiet_NaN()}) {
        try {
            p.setFontSize(bad);
            ADD_FAILURE() << "size " << bad << " was taken";
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), InvalidPropertyValue);
        }
        PrinterFont f = before;
        f.name = QStringLiteral("Garuda");
        f.size = bad;
        EXPECT_THROW(p.setFont(f), vw::Error);
        EXPECT_EQ(p.font(), before);  // nothing of the font changed
    }
    p.setFontSize(2160.0f);
    EXPECT_EQ(p.fontSize(), 2160.0f);
}

TEST_F(PrinterObjectTest, OneDocumentPerEndDocAndPagesOnlyWhenSomethingFollows) {
    p.endDoc();  // nothing printed: no document
    EXPECT_EQ(p.documentsEnded(), 0);
    EXPECT_FALSE(p.documentOpen());

    p.print(QStringLiteral("sheet 1"));
    EXPECT_TRUE(p.documentOpen());
    p.endDoc();
    p.print(QStringLiteral("sheet 2, page 1"));
    p.newPage();
    p.print(QStringLiteral("sheet 2, page 2"));
    p.newPage();
    p.endDoc();
    p.newPage();
    p.newPage();
    p.print(QStringLiteral("sheet 3, page 3"));
    p.endDoc();

    EXPECT_EQ(p.documentsEnded(), 3);
    EXPECT_EQ(p.pagesPerDocument(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p.texts().size(), 4u);
    EXPECT_EQ(p.texts()[0].document, 0);
    EXPECT_EQ(p.texts()[2].document, 1);
    EXPECT_EQ(p.texts()[2].page, 1);
    EXPECT_EQ(p.texts()[3].document, 2);
    EXPECT_EQ(p.texts()[3].page, 2);
    EXPECT_EQ(p.textsOf(1).size(), 2u);
}

TEST_F(PrinterObjectTest, FontStateCanBeSavedAndPutBack) {
    PrinterFont f;
    f.name = QStringLiteral("Loma");
    f.size = 9.75f;
    f.italic = true;
    f.strikethrough = true;
    p.setFont(f);
    p.setCurrentX(12.5f);
    p.setCurrentY(7.25f);
    const PrinterFont saved = p.font();
    const float x = p.currentX(), y = p.currentY();

    p.setFontName(QStringLiteral("Garuda"));
    p.setFontSize(20);
    p.setFontBold(true);
    p.setFontItalic(false);
    p.setFontUnderline(true);
    p.setFontStrikethru(false);
    p.print(QStringLiteral("x"));
    EXPECT_NE(p.font(), saved);

    p.setFontName(saved.name);
    p.setFontSize(saved.size);
    p.setFontBold(saved.bold);
    p.setFontItalic(saved.italic);
    p.setFontUnderline(saved.underline);
    p.setFontStrikethru(saved.strikethrough);
    p.setCurrentX(x);
    p.setCurrentY(y);
    EXPECT_EQ(p.font(), saved);
    EXPECT_EQ(p.currentX(), 12.5f);
    EXPECT_EQ(p.currentY(), 7.25f);
}

TEST(PrinterFonts, WindowsNamesDrawWithAThaiFace) {
    installFontSubstitutions();
    installFontSubstitutions();  // a second call adds nothing
    EXPECT_EQ(QFont::substitutes(QStringLiteral("MS Sans Serif")).join(u',').toLower(), QStringLiteral("loma"));
    for (const QString& name : {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")}) {
        PrinterFont f;
        f.name = name;
        EXPECT_EQ(QFontInfo(toQFont(f)).family(), QStringLiteral("Loma")) << name.toStdString();
    }
    RecordingPrinterObject p;
    const QStringList fonts = p.fonts();
    EXPECT_TRUE(fonts.contains(QStringLiteral("Loma")));
    EXPECT_TRUE(fonts.contains(QStringLiteral("MS Sans Serif")));
    EXPECT_TRUE(fonts.contains(QStringLiteral("Microsoft Sans Serif")));

    PrinterFont thai;
    thai.size = 12;
    EXPECT_GT(textWidthMm(thai, QStringLiteral("ผู้ป่วย")), 5.0);  // shaped with real glyphs
}

// A text that would run past its edge is drawn narrower to end there, every character kept;
// one that fits, or one placed at or past the edge, keeps its own width.
TEST_F(PrinterObjectTest, PrintWithinCondensesALineThatWouldRunPastItsEdge) {
    const QString name = QStringLiteral("ยาน้ำแขวนตะกอนอะม็อกซีซิลลินสูตรหนุ่มรู้");
    struct Case {
        float x, right;
        QString text;
        bool condensed;
    };
    const std::vector<Case> cases = {
        {1, 43, name, true},    // a 40-character name on a 43 mm sticker
        {44, 86, name, true},   // the same on the sticker beside it
        {1, 120, name, false},  // room enough
        {10, 43, QStringLiteral("L6701A"), false},
        {43, 43, name, false},  // starts at the edge: nothing to condense into
        {50, 43, name, false},
    };
    PrinterFont f;
    f.size = 9;
    f.bold = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " to " << c.right);
        p.clear();
        p.setFont(f);
        p.setCurrentX(c.x);
        p.setCurrentY(5);
        p.printWithin(c.text, c.right);
        ASSERT_EQ(p.texts().size(), 1u);
        const Text& t = p.texts()[0];
        EXPECT_EQ(t.text, c.text);  // nothing left out
        EXPECT_EQ(t.xMm, c.x);
        EXPECT_EQ(p.font(), f);  // the printer's own font is not changed
        EXPECT_FLOAT_EQ(p.currentY(), 5.0f + p.textHeight(QStringLiteral("x")));
        if (!c.condensed) {
            EXPECT_EQ(t.font, f);
            continue;
        }
        ASSERT_LT(t.font.stretch, 100);
        const double room = c.right - c.x;
        EXPECT_LE(textWidthMm(t.font, c.text), room);
        PrinterFont wider = t.font;  // the widest that fits
        ++wider.stretch;
        EXPECT_GT(textWidthMm(wider, c.text), room);
        EXPECT_GT(textWidthMm(t.font, c.text), room - 1.0);
    }
}

TEST_F(PrinterObjectTest, PrintWithinTakesTheEdgeInTheScaleUnitAndEachLineFromItsOwnStart) {
    PrinterFont f;
    f.size = 10;
    p.setFont(f);
    const QString line = QStringLiteral("ขวดยาน้ำเชื่อมสูตรสำหรับเด็กเล็ก");
    const double width = textWidthMm(f, line);
    p.setScaleMode(ScaleMode::Twips);
    const float perMm = 1440.0f / 25.4f;
    p.setCurrentX(static_cast<float>(10 * perMm));
    // The first line has width - 5 mm before the edge, the next one starts at the left.
    p.printWithin(line + QStringLiteral("\n") + line, static_cast<float>((width + 5) * perMm));
    ASSERT_EQ(p.texts().size(), 2u);
    EXPECT_LT(p.texts()[0].font.stretch, 100);
    EXPECT_LE(10 + textWidthMm(p.texts()[0].font, line), width + 5 + 1e-6);
    EXPECT_EQ(p.texts()[1].xMm, 0.0);
    EXPECT_EQ(p.texts()[1].font.stretch, 100);
}
