/*
 * Lays out small reports held in memory and checks which texts land on which page, in what order
 * and at which millimetre positions. Bands written as XML go through tallPage into a Template,
 * rows makes the records, and layoutReport turns the two into a LaidOutReport, which texts and
 * find then read. Band heights are chosen so that page breaks can be worked out by hand from an 80
 * mm body. DisplayFormats calls formatValue without any layout, and the sink test compares pages
 * handed out one at a time with the plain result.
 */
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"

#include <gtest/gtest.h>

using namespace vw::report;

namespace {

// A page 100 mm high with 10 mm margins: 80 mm of body less the page header and footer.
Template tallPage(const char* bands) {
    // The bands go in as they are, right after the page element, so a test can also put formulas
    // or groups there. The records come from rows, so the source name is mere filler.
    return parseTemplate(QByteArray("<report><source name=\"x\"/><page width=\"100\" height=\"100\" margins=\"10\"/>") + bands +
                             "</report>",
                         QStringLiteral("t.rpt"));
}

// Record i gets group i / perGroup, name r<i> and quantity i + 0.5. So rows(5, 2) gives G0, G0,
// G1, G1, G2, while the default of 1000 keeps the small tests in the single group G0.
ReportData rows(int n, int perGroup = 1000) {
    std::vector<std::vector<QVariant>> r;
    for (int i = 0; i < n; ++i)
        r.push_back({QStringLiteral("G%1").arg(i / perGroup), QStringLiteral("r%1").arg(i), i + 0.5});
    return makeReportData({QStringLiteral("g"), QStringLiteral("name"), QStringLiteral("qty")}, std::move(r));
}

// Texts come back in drawing order, which the tests compare as a whole list. Pages count from 0,
// and at() throws for a page that was not laid out.
QStringList texts(const LaidOutReport& r, int page) {
    QStringList out;
    for (const auto& op : r.pages.at(page))
        if (op.kind == DrawOp::Text) out << op.text;
    return out;
}

// Returns the first match on the page, so a text drawn twice needs its own loop. The pointer leads
// into r.pages and is good only while r lives unchanged.
const DrawOp* find(const LaidOutReport& r, int page, const QString& text) {
    for (const auto& op : r.pages.at(page))
        if (op.kind == DrawOp::Text && op.text == text) return &op;
    return nullptr;
}

// Five bands of 10 mm each, so a page's capacity is a plain count of bands. Asking for the page
// count here also matters to the sink test, which strips it out again.
const char* kPaged = R"(
  <report-header height="10"><text x="0" y="0" w="80" h="10">REPORT</text></report-header>
  <page-header height="10"><text x="0" y="0" w="80" h="10">หน้า <page-number/> / <page-count/></text></page-header>
  <detail height="10"><field name="name" x="0" y="0" w="80" h="10"/></detail>
  <page-footer height="10"><text x="0" y="0" w="80" h="10">foot <page-number/></text></page-footer>
  <report-footer height="10"><text x="0" y="0" w="80" h="10">รวม <count/></text></report-footer>)";

}  // namespace

TEST(ReportLayout, FillsPagesBandByBand) {
    // Body: 80 - 10 (page footer) = 70 mm from y 10; page 1 holds the report header,
    // the page header and 5 records, later pages the header and 6.
    const LaidOutReport r = layoutReport(tallPage(kPaged), rows(14), QDate(2024, 3, 1));
    // 14 records split as 5 + 6 + 3.
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(texts(r, 0), (QStringList{"REPORT", "หน้า 1 / 3", "r0", "r1", "r2", "r3", "r4", "foot 1"}));
    EXPECT_EQ(texts(r, 1).first(), QStringLiteral("หน้า 2 / 3"));
    // The page header, r5 to r10 and the page footer make 8 texts.
    EXPECT_EQ(texts(r, 1).size(), 8);
    // The report footer comes straight after the last record, while the page footer is still drawn
    // last on the page.
    EXPECT_EQ(texts(r, 2), (QStringList{"หน้า 3 / 3", "r11", "r12", "r13", "รวม 14", "foot 3"}));
    // Positions in millimetres from the paper's corner; the footer sits on the bottom margin.
    EXPECT_EQ(find(r, 0, QStringLiteral("REPORT"))->rect, QRectF(10, 10, 80, 10));
    // 10 mm margin + 10 report header + 10 page header puts the first record at y 30; on page 2
    // there is no report header, so r5 starts at y 20.
    EXPECT_EQ(find(r, 0, QStringLiteral("r0"))->rect, QRectF(10, 30, 80, 10));
    EXPECT_EQ(find(r, 1, QStringLiteral("r5"))->rect, QRectF(10, 20, 80, 10));
    // 100 mm of paper - 10 margin - 10 footer height = 80.
    EXPECT_EQ(find(r, 0, QStringLiteral("foot 1"))->rect, QRectF(10, 80, 80, 10));
}

// With 11 records, 5 go on page 1 and 6 on page 2, whose 70 mm are then full. The report footer
// must open a third page, which still gets its page header and footer though it has no record.
TEST(ReportLayout, AReportFooterThatDoesNotFitGoesOn) {
    const LaidOutReport r = layoutReport(tallPage(kPaged), rows(11), QDate(2024, 3, 1));
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(texts(r, 2), (QStringList{"หน้า 3 / 3", "รวม 11", "foot 3"}));
}

// With no records the headers and footers still print, and the count reads 0 instead of being left
// blank.
TEST(ReportLayout, NoRecordsStillPrintsAPage) {
    const LaidOutReport r = layoutReport(tallPage(kPaged), rows(0), QDate(2024, 3, 1));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(texts(r, 0), (QStringList{"REPORT", "หน้า 1 / 1", "รวม 0", "foot 1"}));
}

// Totals scoped to the group start afresh for each group, while a sum without a scope is the whole
// report's. The first group footer already shows that final total, so it has to be known before
// the later records are laid out.
TEST(ReportLayout, GroupsCountAndSumTheirRecords) {
    const Template t = tallPage(R"(
      <group field="g">
        <group-header height="10"><field name="g" x="0" y="0" w="80" h="10"/></group-header>
        <group-footer height="10"><text x="0" y="0" w="80" h="10"><count scope="group"/> ครั้ง <sum field="qty" scope="group" decimals="1"/> / <sum field="qty"/></text></group-footer>
      </group>
      <detail height="10"><field name="name" x="0" y="0" w="80" h="10"/></detail>
      <report-footer height="10"><text x="0" y="0" w="80" h="10"><count/> <sum field="qty" decimals="2"/></text></report-footer>)");
    // Groups of 2, 2 and 1 record; qty 0.5, 1.5 | 2.5, 3.5 | 4.5.
    const LaidOutReport r = layoutReport(t, rows(5, 2), QDate());
    // Without page header or footer the body holds eight bands: two groups of header, two records
    // and footer fill page 1 exactly, and four bands remain for page 2.
    ASSERT_EQ(r.pageCount(), 2);
    // The quantities add up to 12.5, shown as 13 where no decimals are asked for and as 12.50 with
    // two.
    EXPECT_EQ(texts(r, 0), (QStringList{"G0", "r0", "r1", "2 ครั้ง 2.0 / 13", "G1", "r2", "r3", "2 ครั้ง 6.0 / 13"}));
    EXPECT_EQ(texts(r, 1), (QStringList{"G2", "r4", "1 ครั้ง 4.5 / 13", "5 12.50"}));
}

// G0 and its six records take 70 mm. The header of G1 would fit in the last 10 mm, but no record
// could follow it there, so it moves to page 2 along with r6.
TEST(ReportLayout, AGroupHeaderIsNotLeftAloneAtTheFoot) {
    const Template t = tallPage(R"(
      <group field="g"><group-header height="10"><field name="g" x="0" y="0" w="80" h="10"/></group-header></group>
      <detail height="10"><field name="name" x="0" y="0" w="80" h="10"/></detail>)");
    // Eight 10 mm bands fit; the second group's header would be the eighth.
    const LaidOutReport r = layoutReport(t, rows(10, 6), QDate());
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(texts(r, 0).last(), QStringLiteral("r5"));
    EXPECT_EQ(texts(r, 1), (QStringList{"G1", "r6", "r7", "r8", "r9"}));
}

// Nine records in G0 and three in G1. Page 1 holds the G0 header and r0 to r6, and the repeated
// header takes up one band of each page the group continues on.
TEST(ReportLayout, AGroupHeaderCanRepeatOnThePagesItsGroupRunsOnto) {
    const Template t = tallPage(R"(
      <group field="g">
        <group-header height="10" repeat="yes"><field name="g" x="0" y="0" w="80" h="10"/></group-header>
        <group-footer height="10"><text x="0" y="0" w="80" h="10">end <field name="g"/></text></group-footer>
      </group>
      <detail height="10"><field name="name" x="0" y="0" w="80" h="10"/></detail>)");
    const LaidOutReport r = layoutReport(t, rows(12, 9), QDate());
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(texts(r, 0).size(), 8);
    // Eight bands again: the repeated G0 header counts against the space, which leaves the footer
    // of G1 for a third page.
    EXPECT_EQ(texts(r, 1), (QStringList{"G0", "r7", "r8", "end G0", "G1", "r9", "r10", "r11"}));
    EXPECT_EQ(texts(r, 2), (QStringList{"G1", "end G1"}));  // also above a footer that runs on alone
}

// Two columns and three rows make six labels a page. Record i on a page sits in column i % 2 and
// row i / 2, so r5 is in column 1, row 2, offset by 40 mm across and 2 * 25 = 50 mm down.
TEST(ReportLayout, ALabelGridFillsAcrossThenDown) {
    const Template t = tallPage(R"(<detail height="20" across="2" down="3" pitch-x="40" pitch-y="25">
        <field name="name" x="1" y="2" w="30" h="5"/></detail>
        <report-footer height="5"><text x="0" y="0" w="50" h="5">end</text></report-footer>)");
    const LaidOutReport r = layoutReport(t, rows(8), QDate());
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(texts(r, 0), (QStringList{"r0", "r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(find(r, 0, QStringLiteral("r1"))->rect, QRectF(10 + 40 + 1, 10 + 2, 30, 5));
    EXPECT_EQ(find(r, 0, QStringLiteral("r5"))->rect, QRectF(10 + 40 + 1, 10 + 50 + 2, 30, 5));
    EXPECT_EQ(find(r, 1, QStringLiteral("r6"))->rect, QRectF(11, 12, 30, 5));
    // The report footer follows the last row of labels.
    EXPECT_EQ(find(r, 1, QStringLiteral("end"))->rect.top(), 10 + 25);
}

// A label's text is condensed rather than cut, and its box never reaches the next label;
// elsewhere a text keeps its box and is cut short with an ellipsis when it must be.
TEST(ReportLayout, ALabelsTextsStayWithinTheirLabel) {
    // The 5 mm page header pushes the labels down to y 15. The second text starts at 20 and asks
    // for 35 mm, so it would end at 55, past the 40 mm pitch.
    const Template t = tallPage(R"(<page-header height="5"><text x="0" y="0" w="90" h="5">head</text></page-header>
        <detail height="20" across="2" down="3" pitch-x="40" pitch-y="25">
        <field name="name" x="1" y="2" w="30" h="5"/><text x="20" y="8" w="35" h="5">wide</text></detail>)");
    const LaidOutReport r = layoutReport(t, rows(2), QDate());
    EXPECT_FALSE(find(r, 0, QStringLiteral("head"))->condense);
    EXPECT_TRUE(find(r, 0, QStringLiteral("r1"))->condense);
    EXPECT_EQ(find(r, 0, QStringLiteral("r1"))->rect, QRectF(10 + 40 + 1, 15 + 2, 30, 5));
    // Both labels draw the same word, so find would only ever return the first; the boxes are
    // collected here instead.
    std::vector<QRectF> wide;
    for (const auto& op : r.pages[0])
        if (op.text == QLatin1String("wide")) wide.push_back(op.rect);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], QRectF(10 + 20, 15 + 8, 20, 5));  // cut at the label's edge, 40 mm in
    EXPECT_EQ(wide[1], QRectF(10 + 40 + 20, 15 + 8, 20, 5));
}

// Six copies match the 2 by 3 grid, so a sheet holds one record's name six times and three records
// need three sheets.
TEST(ReportLayout, EachRecordCanFillAWholeSheet) {
    const Template t = tallPage(R"(<detail height="20" across="2" down="3" pitch-x="40" pitch-y="25" copies="6">
        <field name="name" x="0" y="0" w="30" h="5"/></detail>)");
    const LaidOutReport r = layoutReport(t, rows(3), QDate());
    ASSERT_EQ(r.pageCount(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(texts(r, p), QStringList(6, QStringLiteral("r%1").arg(p)));
}

// A third row would end at 90 mm, so the declared count of four gives way to the space there is.
// Five records then split as 2 + 2 + 1.
TEST(ReportLayout, LabelRowsThatDoNotFitGoToTheNextSheet) {
    // Body of 80 mm holds two 30 mm rows of the declared four.
    const Template t = tallPage(R"(<detail height="30" across="1" down="4" pitch-y="30">
        <field name="name" x="0" y="0" w="30" h="5"/></detail>)");
    const LaidOutReport r = layoutReport(t, rows(5), QDate());
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(texts(r, 0), (QStringList{"r0", "r1"}));
}

// The page header prints even without records, which makes it enough to show formulas. The printed
// year is in the Buddhist era: 2024 + 543 = 2567.
TEST(ReportLayout, FormulasAndThePrintDate) {
    Template t = tallPage(R"(<formulas><formula name="f1" default="ค่าเดิม"/><formula name="n" number="1234.5"/></formulas>
      <page-header height="10">
        <formula name="f1" x="0" y="0" w="80" h="5"/>
        <formula name="n" x="0" y="5" w="80" h="5" format="number" decimals="2" grouping="yes"/>
        <print-date x="0" y="0" w="30" h="5"/>
        <print-date x="0" y="0" w="30" h="5" format="thai-long"/>
      </page-header>
      <detail height="10"/>)");
    LaidOutReport r = layoutReport(t, rows(0), QDate(2024, 3, 1));
    EXPECT_EQ(texts(r, 0), (QStringList{"ค่าเดิม", "1,234.50", "01/03/2567", "01 มีนาคม 2567"}));
    // The value is set on the template itself, so the next layout of the same template prints it
    // in place of the default.
    t.formula(QStringLiteral("f1"))->value = QStringLiteral("โรงพยาบาล");
    r = layoutReport(t, rows(0), QDate(2024, 3, 1));
    EXPECT_EQ(texts(r, 0).first(), QStringLiteral("โรงพยาบาล"));
}

// Text dates are read as year, month, day with the year already in the Buddhist era, so 2567 stays
// 2567, unlike the print date. A blank date shows as an empty form to fill in. Text that is no
// number shows 0 without grouping but nothing with it.
TEST(ReportLayout, DisplayFormats) {
    struct Case {
        QVariant v;
        Format f;
        int decimals;
        bool grouping;
        const char* shown;
    } cases[] = {
        {QStringLiteral("1250"), Format::Number, 2, true, "1,250.00"},
        {1250.456, Format::Number, 2, false, "1250.46"},
        {QStringLiteral("abc"), Format::Number, 0, false, "0"},
        {QStringLiteral("abc"), Format::Number, 0, true, ""},
        {12.0, Format::Text, 0, false, "12"},
        {12.25, Format::Text, 0, false, "12.25"},
        {QVariant(), Format::Text, 0, false, ""},
        {QStringLiteral("25670315"), Format::Dmy, 0, false, "15/03/2567"},
        {QStringLiteral("25670315"), Format::ThaiShort, 0, false, "15 มี.ค. 2567"},
        {QStringLiteral("25670315"), Format::ThaiLong, 0, false, "15 มีนาคม 2567"},
        {QStringLiteral(" "), Format::Dmy, 0, false, "__/__/____"},
        {QVariant(), Format::Dmy, 0, false, "__/__/____"},
    };
    for (const auto& c : cases) {
        // The expected text names the failing case, as the table has no other label.
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(formatValue(c.v, c.f, c.decimals, c.grouping), QString::fromUtf8(c.shown));
    }
}

TEST(ReportLayout, PagesGoToTheSinkAsTheyAreLaidOut) {
    // Without the page count every page goes out at once and none is kept; with it, the pages
    // are kept until the count is known. Either way the sink sees what the plain layout gives.
    std::string paged = kPaged;
    std::string unpaged = paged;
    // 16 is the length of the removed piece: 3 characters for the slash and its spaces, 13 for the
    // element. If kPaged changes its wording, find returns npos and replace throws.
    unpaged.replace(unpaged.find(" / <page-count/>"), 16, "");
    for (const std::string& bands : {paged, unpaged}) {
        const Template t = tallPage(bands.c_str());
        const LaidOutReport whole = layoutReport(t, rows(14), QDate(2024, 3, 1));
        std::vector<QStringList> seen;
        // Stays -1 if the sink is never called, which matches neither expected value.
        int pagesHeldAtFirst = -1;
        const LaidOutReport streamed = layoutReport(t, rows(14), QDate(2024, 3, 1),
                                                    [&](const LaidOutReport& r, int page, const std::vector<DrawOp>& ops) {
                                                        if (page == 0) pagesHeldAtFirst = r.pageCount();
                                                        // seen grows by one per call, so this checks that
                                                        // pages arrive in order, with none skipped or
                                                        // repeated.
                                                        EXPECT_EQ(page, static_cast<int>(seen.size()));
                                                        QStringList out;
                                                        for (const auto& op : ops)
                                                            if (op.kind == DrawOp::Text) out << op.text;
                                                        seen.push_back(out);
                                                    });
        ASSERT_EQ(streamed.pageCount(), 3);
        ASSERT_EQ(seen.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(seen[p], texts(whole, p));
            // The pages keep their places, so pageCount still holds, but their contents are gone
            // once the sink has had them.
            EXPECT_TRUE(streamed.pages[p].empty());
        }
        // When the first page arrives, all 3 pages exist if the count is printed, and just that
        // one if it is not.
        EXPECT_EQ(pagesHeldAtFirst, bands == paged ? 3 : 1);
    }
}
