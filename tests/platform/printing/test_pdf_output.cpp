// What the PDF printer object writes, read back with poppler's pdftotext.
#include "pdf_reader.h"
#include "platform/core/error.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vw::printing;

namespace {

constexpr double Tolerance = 0.3;  // mm

class PdfOutput : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
            GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
        installFontSubstitutions();
    }
    vwtest::TempFolder tmp;
};

// Thai fonts draw some marks with presentation forms of the private use area, which
// pdftotext hands back as such; this maps them to the characters they show and puts the
// marks in canonical order, so a printed text can be compared with what was printed.
QString plainThai(const QString& text) {
    static const char16_t forms[][2] = {
        {0xF700, 0x0E10}, {0xF701, 0x0E34}, {0xF702, 0x0E35}, {0xF703, 0x0E36}, {0xF704, 0x0E37},
        {0xF705, 0x0E48}, {0xF706, 0x0E49}, {0xF707, 0x0E4A}, {0xF708, 0x0E4B}, {0xF709, 0x0E4C},
        {0xF70A, 0x0E48}, {0xF70B, 0x0E49}, {0xF70C, 0x0E4A}, {0xF70D, 0x0E4B}, {0xF70E, 0x0E4C},
        {0xF70F, 0x0E0D}, {0xF710, 0x0E31}, {0xF711, 0x0E4D}, {0xF712, 0x0E47}, {0xF713, 0x0E48},
        {0xF714, 0x0E49}, {0xF715, 0x0E4A}, {0xF716, 0x0E4B}, {0xF717, 0x0E4C}, {0xF718, 0x0E38},
        {0xF719, 0x0E39}, {0xF71A, 0x0E3A}};
    QString out = text;
    for (QChar& c : out)
        for (const auto& f : forms)
            if (c.unicode() == f[0]) c = QChar(f[1]);
    return out.normalized(QString::NormalizationForm_D);
}

struct Placed {
    float x, y;  // mm
    PrinterFont font;
    QString text;  // one word: pdftotext splits at blanks
};

PrinterFont font(float size, bool b = false, bool i = false, bool u = false, bool s = false,
                 const QString& name = QStringLiteral("MS Sans Serif")) {
    PrinterFont f;
    f.name = name;
    f.size = size;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.strikethrough = s;
    return f;
}

void printAll(PrinterObject& p, const std::vector<Placed>& items) {
    for (const Placed& it : items) {
        p.setFont(it.font);
        p.setCurrentX(it.x);
        p.setCurrentY(it.y);
        p.print(it.text);
    }
}

// The word of the page whose top-left corner is nearest to (x, y).
const vwtest::PdfWord* wordAt(const std::vector<vwtest::PdfWord>& words, int page, double x, double y) {
    const vwtest::PdfWord* best = nullptr;
    double bestDistance = 1e9;
    for (const auto& w : words) {
        if (w.page != page) continue;
        const double d = std::hypot(w.boxMm.left() - x, w.boxMm.top() - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &w;
        }
    }
    return best;
}

// The word and the fragments that follow it without a gap: pdftotext may cut a Thai word.
QString lineText(const std::vector<vwtest::PdfWord>& words, const vwtest::PdfWord& first) {
    QString text = first.text;
    double right = first.boxMm.right();
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& w : words) {
            if (w.page == first.page && std::abs(w.boxMm.top() - first.boxMm.top()) < 0.5 &&
                w.boxMm.left() > right - 0.5 && w.boxMm.left() < right + 1.0) {
                text += w.text;
                right = w.boxMm.right();
                grew = true;
                break;
            }
        }
    }
    return text;
}

void expectPlacedAt(const std::vector<vwtest::PdfWord>& words, int page, const Placed& it, double dx = 0,
                    double dy = 0) {
    SCOPED_TRACE(it.text.toStdString());
    const vwtest::PdfWord* w = wordAt(words, page, it.x + dx, it.y + dy);
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->boxMm.left(), it.x + dx, Tolerance);
    EXPECT_NEAR(w->boxMm.top(), it.y + dy, Tolerance);
    EXPECT_EQ(plainThai(lineText(words, *w)), plainThai(it.text));
}

}  // namespace

TEST_F(PdfOutput, TextsComeOutAtTheirMillimetresInEveryStyleAndInThai) {
    const std::vector<Placed> items = {
        {10, 10, font(12), QStringLiteral("Plain")},
        {60, 10, font(12, true), QStringLiteral("Bold")},
        {110, 10, font(12, false, true), QStringLiteral("Italic")},
        {10, 30.5f, font(12, false, false, true), QStringLiteral("Underline")},
        {60, 30.5f, font(12, false, false, false, true), QStringLiteral("Strikethrough")},
        {110, 30.5f, font(9, true, true, true, true), QStringLiteral("AllFour")},
        {12.25f, 52.75f, font(16), QStringLiteral("ผู้ป่วย")},
        {80, 52, font(14, true), QStringLiteral("ยาแก้ไข้")},
        {25, 280, font(20, false, true, false, false, QStringLiteral("Microsoft Sans Serif")),
         QStringLiteral("ปั้นเม็ดยา")},
        {150, 150, font(8, false, false, false, false, QStringLiteral("Garuda")), QStringLiteral("25670115")},
    };
    const QString path = tmp.file(QStringLiteral("styles.pdf"));
    PdfPrinterObject p(path);
    p.setScaleMode(ScaleMode::Millimeters);
    printAll(p, items);
    p.endDoc();

    ASSERT_EQ(vwtest::pdfPageCount(path), 1);
    const auto words = vwtest::pdfWords(path);
    for (const Placed& it : items) expectPlacedAt(words, 0, it);
}

TEST_F(PdfOutput, PositionsCountFromThePrintableAreaInEveryScaleUnit) {
    const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(5, 7, 3, 4),
                             QPageLayout::Millimeter);
    const QString path = tmp.file(QStringLiteral("margins.pdf"));
    PdfPrinterObject p(path, layout);
    EXPECT_FLOAT_EQ(p.scaleWidth(), 140.0f * 1440.0f / 25.4f);  // twips until told otherwise
    p.setFont(font(12));
    p.setCurrentX(1440);  // one inch
    p.setCurrentY(720);
    p.print(QStringLiteral("Twips"));
    p.setScaleMode(ScaleMode::Centimeters);
    p.setCurrentX(8);
    p.setCurrentY(15);
    p.print(QStringLiteral("Centimetres"));
    p.endDoc();

    const auto words = vwtest::pdfWords(path);
    expectPlacedAt(words, 0, {25.4f, 12.7f, {}, QStringLiteral("Twips")}, 5, 7);
    expectPlacedAt(words, 0, {80, 150, {}, QStringLiteral("Centimetres")}, 5, 7);
}

TEST_F(PdfOutput, EachDocumentIsOneFileAndNewPageStartsAPage) {
    const QString pattern = tmp.file(QStringLiteral("sheet-%1.pdf"));
    PdfPrinterObject p(pattern);
    p.setScaleMode(ScaleMode::Millimeters);
    p.setFont(font(12));
    p.print(QStringLiteral("First"));
    p.endDoc();
    p.setCurrentX(20);
    p.setCurrentY(20);
    p.print(QStringLiteral("Second"));
    p.newPage();
    p.setCurrentX(30);
    p.setCurrentY(40);
    p.print(QStringLiteral("Third"));
    p.newPage();  // nothing follows: no empty page
    p.endDoc();
    p.endDoc();  // nothing open: no file

    EXPECT_EQ(p.documentsEnded(), 2);
    EXPECT_EQ(p.lastFile(), tmp.file(QStringLiteral("sheet-2.pdf")));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("sheet-3.pdf"))));
    EXPECT_EQ(vwtest::pdfPageCount(tmp.file(QStringLiteral("sheet-1.pdf"))), 1);
    ASSERT_EQ(vwtest::pdfPageCount(p.lastFile()), 2);
    const auto words = vwtest::pdfWords(p.lastFile());
    expectPlacedAt(words, 0, {20, 20, {}, QStringLiteral("Second")});
    expectPlacedAt(words, 1, {30, 40, {}, QStringLiteral("Third")});
}

TEST_F(PdfOutput, AFileThatCannotBeWrittenIsReported) {
    PdfPrinterObject p(tmp.file(QStringLiteral("no-such-folder/out.pdf")));
    try {
        p.print(QStringLiteral("lost"));
        FAIL() << "printing into a missing folder must fail";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), vw::err::PathFileAccess);
    }
    EXPECT_FALSE(p.documentOpen());
    EXPECT_EQ(p.documentsEnded(), 0);
}

// A name condensed to its sticker's edge ends there in the PDF, every character printed.
TEST_F(PdfOutput, ACondensedLineEndsAtItsEdgeInThePdf) {
    const QString name = QStringLiteral("ยาแขวนตะกอนอะม็อกซีซิลลินสูตรหนุ่มรู้สู้");  // 40, no SARA AM
    const QString path = tmp.file(QStringLiteral("condensed.pdf"));
    PdfPrinterObject p(path);
    p.setScaleMode(ScaleMode::Millimeters);
    p.setFont(font(9, true));
    p.setCurrentX(44);
    p.setCurrentY(20);
    ASSERT_GT(textWidthMm(p.font(), name), 55.0);  // far wider than the 42 mm left
    p.printWithin(name, 86);
    p.endDoc();

    const auto words = vwtest::pdfWords(path);
    ASSERT_FALSE(words.empty());
    const vwtest::PdfWord* first = wordAt(words, 0, 44, 20);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->boxMm.left(), 44, Tolerance);
    EXPECT_EQ(plainThai(lineText(words, *first)), plainThai(name));
    double right = 0;
    for (const auto& w : words) right = std::max(right, w.boxMm.right());
    EXPECT_LE(right, 86.0 + 0.05);
    EXPECT_GT(right, 85.0);
}

// A run of jobs mostly draws one sheet again and again: each job is still its own file with
// exactly what it drew, whether it draws what the job before drew or differs from it by one
// text, one place or one page break.
TEST_F(PdfOutput, EveryDocumentOfARunShowsWhatItDrew) {
    const std::vector<Placed> sheet = {{10, 10, font(12), QStringLiteral("ยาแก้ไข้")},
                                       {10, 20, font(9, true), QStringLiteral("L6701A")}};
    std::vector<Placed> otherText = sheet;
    otherText[1].text = QStringLiteral("L6702B");
    std::vector<Placed> moved = sheet;
    moved[1].x = 10.5f;
    struct Job {
        const std::vector<Placed>* first;
        const std::vector<Placed>* secondPage;  // null: one page
    };
    const std::vector<Job> run = {{&sheet, nullptr}, {&sheet, nullptr}, {&otherText, nullptr},
                                  {&sheet, nullptr}, {&moved, nullptr}, {&moved, nullptr},
                                  {&sheet, &sheet},  {&sheet, &sheet},  {&sheet, nullptr}};
    PdfPrinterObject p(tmp.file(QStringLiteral("job-%1.pdf")));
    p.setScaleMode(ScaleMode::Millimeters);
    for (const Job& job : run) {
        printAll(p, *job.first);
        if (job.secondPage) {
            p.newPage();
            printAll(p, *job.secondPage);
        }
        p.endDoc();
    }
    ASSERT_EQ(p.documentsEnded(), static_cast<int>(run.size()));
    for (size_t k = 0; k < run.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const QString file = tmp.file(QStringLiteral("job-%1.pdf").arg(k + 1));
        ASSERT_EQ(vwtest::pdfPageCount(file), run[k].secondPage ? 2 : 1);
        const auto words = vwtest::pdfWords(file);
        for (const Placed& it : *run[k].first) expectPlacedAt(words, 0, it);
        if (run[k].secondPage)
            for (const Placed& it : *run[k].secondPage) expectPlacedAt(words, 1, it);
    }
}

TEST_F(PdfOutput, ADocumentDrawnBeforeIsReportedWhenItsFileCannotBeWritten) {
    QDir(tmp.path()).mkdir(QStringLiteral("jobs"));
    PdfPrinterObject p(tmp.file(QStringLiteral("jobs/job-%1.pdf")));
    p.print(QStringLiteral("sheet"));
    p.endDoc();
    ASSERT_TRUE(QDir(tmp.file(QStringLiteral("jobs"))).removeRecursively());
    try {
        p.print(QStringLiteral("sheet"));
        FAIL() << "printing into a missing folder must fail";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), vw::err::PathFileAccess);
    }
    EXPECT_FALSE(p.documentOpen());
    EXPECT_EQ(p.documentsEnded(), 1);
}

// A document of many pages is painted as it goes rather than kept whole: every page still
// shows what was drawn on it, and the short document after it too.
TEST_F(PdfOutput, ALongDocumentShowsEveryPage) {
    PdfPrinterObject p(tmp.file(QStringLiteral("long-%1.pdf")));
    p.setScaleMode(ScaleMode::Millimeters);
    constexpr int kPages = 45, kTexts = 60;
    for (int round = 0; round < 2; ++round) {
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) p.newPage();
            for (int i = 0; i < kTexts; ++i)
                printAll(p, {{10.0f + (i % 3) * 60, 10.0f + (i / 3) * 12, font(9),
                              QStringLiteral("p%1t%2").arg(page).arg(i)}});
        }
        p.endDoc();
    }
    printAll(p, {{20, 20, font(12), QStringLiteral("short")}});
    p.endDoc();
    for (int k : {1, 2}) {
        const QString file = tmp.file(QStringLiteral("long-%1.pdf").arg(k));
        ASSERT_EQ(vwtest::pdfPageCount(file), kPages);
        const auto words = vwtest::pdfWords(file);
        for (int page : {0, 33, kPages - 1})
            for (int i : {0, kTexts - 1})
                expectPlacedAt(
                    words, page,
                    {10.0f + (i % 3) * 60, 10.0f + (i / 3) * 12, {}, QStringLiteral("p%1t%2").arg(page).arg(i)});
    }
    const auto words = vwtest::pdfWords(tmp.file(QStringLiteral("long-3.pdf")));
    expectPlacedAt(words, 0, {20, 20, {}, QStringLiteral("short")});
}
