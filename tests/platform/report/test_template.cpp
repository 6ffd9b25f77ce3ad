#include "platform/report/report_errors.h"
#include "platform/report/report_template.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vw::report;

namespace {

QByteArray wrap(const char* body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n") + body + "\n</report>\n";
}

const char* kMinimal = "<source name=\"pharm\"/>\n<detail height=\"5\"><field name=\"dcode\" x=\"0\" y=\"0\" w=\"20\" h=\"5\"/></detail>";

// The description of the template failure, or "" when it reads.
QString failure(const QByteArray& xml) {
    try {
        parseTemplate(xml, QStringLiteral("test.rpt"));
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), rpterr::InvalidTemplate);
        return e.description();
    }
    return QString();
}

}  // namespace

TEST(ReportTemplate, ReadsEveryPart) {
    const Template t = parseTemplate(wrap(R"(
  <source name="qvantrelext" alias="qvantrel"/>
  <page size="a4" orientation="landscape" margins="12" margin-top="20"/>
  <font name="Garuda" size="9" bold="yes"/>
  <formulas><formula name="f1" default="x"/><formula name="n" number="2.5"/></formulas>
  <sort field="dpack" order="descending"/>
  <sort field="dtime"/>
  <group field="dcode">
    <group-header height="7"><field name="dname" x="1" y="2" w="30" h="5" bold="no" align="center"/></group-header>
    <group-footer height="6"><text x="0" y="0" w="50" h="6">รวม <count scope="group"/> ครั้ง</text></group-footer>
  </group>
  <page-header height="10">
    <text x="0" y="0" w="100" h="6">
      หน้า <page-number/> / <page-count/>
    </text>
    <line x1="0" y1="9" x2="273" y2="9" width="0.3"/>
  </page-header>
  <detail height="5">
    <field name="dexp" x="0" y="0" w="20" h="5" format="thai-long"/>
    <sum field="dvantrelok" scope="group" x="20" y="0" w="20" h="5" decimals="2" grouping="no"/>
    <box x="0" y="0" w="40" h="5"/>
  </detail>)"),
                                       QStringLiteral("t.rpt"));
    EXPECT_EQ(t.sourceName, QStringLiteral("qvantrelext"));
    EXPECT_EQ(t.sourceAlias, QStringLiteral("qvantrel"));
    EXPECT_EQ(t.page.orientation, QPageLayout::Landscape);
    EXPECT_NEAR(t.page.sizeMM().width(), 297, 0.5);
    EXPECT_EQ(t.page.margins, QMarginsF(12, 20, 12, 12));
    ASSERT_NE(t.formula(QStringLiteral("F1")), nullptr);
    EXPECT_EQ(t.formula(QStringLiteral("f1"))->value, QVariant(QStringLiteral("x")));
    EXPECT_EQ(t.formula(QStringLiteral("n"))->value, QVariant(2.5));
    ASSERT_EQ(t.sort.size(), 2u);
    EXPECT_TRUE(t.sort[0].descending);
    EXPECT_TRUE(t.hasGroup);
    EXPECT_EQ(t.groupField, QStringLiteral("dcode"));
    // Items take the report's font unless they say otherwise.
    const Item& name = t.groupHeader.items.at(0);
    EXPECT_EQ(name.font.family, QStringLiteral("Garuda"));
    EXPECT_FALSE(name.font.bold);
    EXPECT_EQ(name.align, Align::Center);
    EXPECT_EQ(name.rect, QRectF(1, 2, 30, 5));
    // Indentation inside <text> is dropped, the blanks between words kept.
    const auto& runs = t.pageHeader.items.at(0).runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, QStringLiteral("หน้า "));
    EXPECT_EQ(runs[1].kind, Run::PageNumber);
    EXPECT_EQ(runs[2].text, QStringLiteral(" / "));
    EXPECT_EQ(runs[3].kind, Run::PageCount);
    EXPECT_EQ(t.pageHeader.items.at(1).kind, Item::Line);
    const auto& sum = t.detail.items.at(1).runs.at(0);
    EXPECT_EQ(sum.kind, Run::Sum);
    EXPECT_EQ(sum.scope, Scope::Group);
    EXPECT_EQ(sum.decimals, 2);
    EXPECT_FALSE(sum.grouping);
    EXPECT_EQ(t.detail.items.at(0).runs.at(0).format, Format::ThaiLong);
    QStringList used;
    for (const auto& [f, line] : t.fieldsUsed()) used << f;
    EXPECT_EQ(used, (QStringList{"dcode", "dpack", "dtime", "dname", "dexp", "dvantrelok"}));
}

TEST(ReportTemplate, ALabelGrid) {
    const Template t = parseTemplate(wrap(R"(<source name="printpack"/><page width="86" height="48" margins="0"/>
      <detail height="16" across="2" down="3" pitch-x="43" copies="6"/>)"),
                                       QStringLiteral("t.rpt"));
    EXPECT_TRUE(t.detail.isGrid());
    EXPECT_EQ(t.detail.pitchY, 16);  // the height when not given
    EXPECT_EQ(t.detail.copies, 6);
    EXPECT_EQ(t.page.sizeMM(), QSizeF(86, 48));
}

TEST(ReportTemplate, ReportsWhatDoesNotRead) {
    struct Case {
        const char* xml;  // the whole file
        const char* says;
    } cases[] = {
        {"<report><source name=\"pharm\"/><detail height=\"5\"/><bands/></report>", "ไม่รู้จัก <bands>"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><picture x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></detail></report>",
         "ไม่รู้จัก <picture>"},
        {"<report><source name=\"pharm\" table=\"x\"/><detail height=\"5\"/></report>", "ไม่มีคุณสมบัติ table"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" widht=\"3\"/></detail></report>",
         "ไม่มีคุณสมบัติ widht"},
        {"<report><detail height=\"5\"/></report>", "<source"},
        {"<report><source name=\"pharm\"/></report>", "<detail>"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"/><detail height=\"5\"/></report>", "ซ้ำ"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"/><page-header height=\"1\"/><page-header height=\"1\"/></report>", "ซ้ำ"},
        {"<report><source name=\"pharm\"/><detail height=\"abc\"/></report>", "height=\"abc\""},
        {"<report><source name=\"pharm\"/><detail/></report>", "height"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\"/></detail></report>", "h="},
        {"<report><source name=\"pharm\"/><detail height=\"5\"></report>", "เขียนผิดรูปแบบ"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"/>", "เขียนผิดรูปแบบ"},
        {"<rapport/>", "<report>"},
        {"", "ไม่พบรายงาน"},
        {"<report version=\"2\"><source name=\"pharm\"/><detail height=\"5\"/></report>", "รุ่น 2"},
        {"<report><source name=\"pharm\"/><page size=\"B7\"/><detail height=\"5\"/></report>", "size=\"B7\""},
        {"<report><source name=\"pharm\"/><page size=\"A4\" orientation=\"sideways\"/><detail height=\"5\"/></report>", "sideways"},
        {"<report><source name=\"pharm\"/><page width=\"50\" height=\"50\" margins=\"30\"/><detail height=\"5\"/></report>", "ขอบกระดาษ"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><formula name=\"f9\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></detail></report>",
         "f9"},
        {"<report><source name=\"pharm\"/><formulas><formula name=\"f1\"/><formula name=\"F1\"/></formulas><detail height=\"5\"/></report>",
         "ซ้ำ"},
        {"<report><source name=\"pharm\"/><formulas><formula name=\"f 1\"/></formulas><detail height=\"5\"/></report>", "f 1"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><count scope=\"group\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></detail></report>",
         "<group>"},
        {"<report><source name=\"pharm\"/><page-header height=\"5\"><count scope=\"group\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></page-header><detail height=\"5\"/></report>",
         "group-header"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" format=\"date\"/></detail></report>",
         "format=\"date\""},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" decimals=\"2\"/></detail></report>",
         "decimals"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" format=\"number\" decimals=\"3\"/></detail></report>",
         "decimals=\"3\""},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" align=\"middle\"/></detail></report>",
         "middle"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><field name=\"a\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" bold=\"maybe\"/></detail></report>",
         "maybe"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\">a <text x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></text></detail></report>",
         "อยู่ใน <text> ไม่ได้"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\"><field name=\"a\" x=\"3\"/></text></detail></report>",
         "x"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"><line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">text</line></detail></report>",
         "ไม่มีข้อความ"},
        {"<report><source name=\"pharm\"/><detail height=\"5\"/><font size=\"9\"/></report>", "<font>"},
        {"<report><source name=\"pharm\"/><group field=\"dcode\"/><group field=\"dname\"/><detail height=\"5\"/></report>", "กลุ่มเดียว"},
        {"<report><source name=\"pharm\"/><group field=\"dcode\"><footer height=\"1\"/></group><detail height=\"5\"/></report>",
         "<footer>"},
        {"<report><source name=\"pharm\"/><group field=\"dcode\"/><detail height=\"5\" across=\"2\" pitch-x=\"40\"/></report>",
         "ตารางฉลาก"},
        {"<report><source name=\"pharm\"/><detail height=\"5\" across=\"2\"/></report>", "pitch-x"},
        {"<report><source name=\"pharm\"/><detail height=\"5\" across=\"1.5\" pitch-x=\"4\"/></report>", "across"},
        {"<report><source name=\"pharm\"/><detail height=\"5\" copies=\"0\"/></report>", "copies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const QString d = failure(QByteArray(c.xml));
        EXPECT_TRUE(d.contains(QString::fromUtf8(c.says))) << d.toStdString();
        EXPECT_TRUE(d.contains(QStringLiteral("test.rpt บรรทัด"))) << d.toStdString();
    }
}

TEST(ReportTemplate, NamesTheLineOfTheFault) {
    const QString d = failure(wrap("<source name=\"pharm\"/>\n<detail height=\"5\">\n\n<whatever/>\n</detail>"));
    EXPECT_TRUE(d.contains(QStringLiteral("บรรทัด 6"))) << d.toStdString();
    EXPECT_TRUE(failure(wrap(kMinimal)).isEmpty());
}

TEST(ReportTemplate, TheFileMustBeThere) {
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-report.rpt"));
    for (const QString& path : {missing, QDir::tempPath(), QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            loadTemplate(path);
            ADD_FAILURE() << "loaded";
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), rpterr::CannotOpenReport);
        }
    }
}

TEST(ReportTemplate, EveryFactoryTemplateReads) {
    const QDir dir(QStringLiteral(VW_REPORT_TEMPLATES));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    EXPECT_EQ(files, (QStringList{"pack001.rpt", "pack101.rpt", "pharm01.rpt", "sticker0.rpt", "sticker1.rpt"}));
    const QDir delivered(QStringLiteral(VW_DELIVERED));
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const Template t = loadTemplate(dir.filePath(f));
        EXPECT_FALSE(t.title.isEmpty());
        // Laid in beside the delivered database as they stand.
        QFile a(dir.filePath(f)), b(delivered.filePath(f));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}
