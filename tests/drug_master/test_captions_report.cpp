/*
 * Checks what the drug screen takes from the database: captions from textdescription, unit names
 * from generaltable, and the drug list report with its formulas. The caption and unit tests empty
 * their table first, so that only the rows they insert can answer. The report test looks at the
 * properties set up for the window, then sends the same report to a PDF and searches its text.
 */
#include "support/pdf_thai.h"
#include "../platform/report/pdf_tools.h"
#include "drug_fixture.h"
#include "drug_master/drug_captions.h"
#include "drug_master/drug_report.h"

#include <QDate>

using namespace vw::drug_master;

namespace {

class Captions : public DrugTest {
protected:
    void SetUp() override {
        DrugTest::SetUp();
        db.execute(QStringLiteral("DELETE FROM textdescription"));
    }
    // A caption row with the captions of slots from 11 on.
    void captionRow(const char* code, const QVariantList& captions) {
        // Columns, marks and values grow in step. Two captions give the columns code, ExpText11,
        // ExpText12 with three marks, and the values are the code followed by the two captions.
        QStringList cols{QStringLiteral("code")};
        QStringList marks{QStringLiteral("?")};
        for (int i = 0; i < captions.size(); ++i) {
            cols << QStringLiteral("ExpText%1").arg(11 + i);
            marks << QStringLiteral("?");
        }
        QVariantList values{QString::fromLatin1(code)};
        values += captions;
        db.execute(QStringLiteral("INSERT INTO textdescription (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), values);
    }
};

// Both the PDF's text and the expected strings pass through this, so they are compared in the same
// form.
QString bare(const QString& s) { return vwtest::bareThai(s); }

}  // namespace

TEST_F(Captions, ComeFromTheCaptionRowAsStored) {
    // An empty table gives no captions at all, which differs from a row whose captions are blank.
    EXPECT_EQ(ReadDrugCaptions(db), std::nullopt);
    // The column names' row stored first must not be read.
    captionRow("01", {QStringLiteral("DCODE"), QStringLiteral("DNAME")});
    EXPECT_EQ(ReadDrugCaptions(db), std::nullopt);
    // Eight captions fill slots 11 to 18. The Null ones in slots 13 and 14 come back as one blank,
    // and the leading blanks of slot 12 are kept.
    captionRow("02", {QStringLiteral("รหัสยา"), QStringLiteral("  ชื่อ"), QVariant(), QVariant(), QStringLiteral(" "),
                      QStringLiteral("คำอธิบายยา"), QStringLiteral("คำแนะนำยา"), QStringLiteral("สติกเกอร์")});
    const auto c = ReadDrugCaptions(db);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (std::vector<QString>{"รหัสยา", "  ชื่อ", " ", " ", " ", "คำอธิบายยา", "คำแนะนำยา", "สติกเกอร์"}));
    // The list column is the slot less 11, so slot 17 is column 6. Slot 18 has a caption but no
    // column in the list, hence -1.
    EXPECT_EQ(ListColumnOfSlot(11), 0);
    EXPECT_EQ(ListColumnOfSlot(17), 6);
    EXPECT_EQ(ListColumnOfSlot(18), -1);
}

TEST_F(DrugTest, UnitsLeaveOutEmptyNamesAndKeepTheOthersAsStored) {
    db.execute(QStringLiteral("DELETE FROM generaltable"));
    for (const QVariant& u : {QVariant(QStringLiteral("เม็ด")), QVariant(), QVariant(QStringLiteral("   ")),
                              QVariant(QStringLiteral(" ขวดใหญ่")), QVariant(QStringLiteral("เม็ด"))})
        db.execute(QStringLiteral("INSERT INTO generaltable (ExpText0, ExpNum0) VALUES (?, 1)"), {u});
    auto rows = OpenUnitRows(db);
    EXPECT_EQ(rows.recordCount(), 4);  // the Null one is not a unit row
    // Of the four rows, the one holding only blanks is dropped here and not by the query. The
    // leading blank and the repeated name stay, in stored order.
    EXPECT_EQ(UnitEntries(rows), (QStringList{"เม็ด", " ขวดใหญ่", "เม็ด"}));
    db.execute(QStringLiteral("DELETE FROM generaltable"));
    auto none = OpenUnitRows(db);
    EXPECT_EQ(UnitEntries(none), QStringList{});
}

TEST_F(DrugTest, TheDrugListReportPrintsTheDrugsWithItsFormulas) {
    // B002 is stored before A001, so the order checked in the PDF cannot come from the order of
    // insertion.
    drug(QStringLiteral("B002"), QStringLiteral("ยาน้ำแก้ไอผู้ใหญ่"), 60, 5, QStringLiteral("ขวด"));
    drug(QStringLiteral("A001"), QStringLiteral("พาราเซตามอล 500 มก."), 1000, 10, QStringLiteral("เม็ด"));
    vw::report::CrystalReport rpt;
    SetUpDrugListReport(rpt, folder.path(), QStringLiteral("pharm01.rpt"), QStringLiteral("โรงพยาบาล 'ส่วนกลาง'"));
    EXPECT_EQ(rpt.ReportFileName, folder.file(QStringLiteral("pharm01.rpt")));
    EXPECT_EQ(rpt.Destination, vw::report::crptToWindow);
    // The name stands inside a quoted formula string, so each quote in it is doubled; the PDF must
    // show it single again.
    EXPECT_EQ(rpt.Formulas.value(0), QStringLiteral("f1 = 'โรงพยาบาล ''ส่วนกลาง'''"));
    EXPECT_EQ(rpt.Formulas.value(1), QStringLiteral("f2 = 'รายงานรายการยา'"));
    EXPECT_TRUE(rpt.SelectionFormula.isEmpty());
    EXPECT_TRUE(rpt.DataFiles.value(0).isEmpty());  // the template reads the database beside it

    rpt.Destination = vw::report::crptToFile;
    rpt.PrintFileName = folder.file(QStringLiteral("drugs.pdf"));
    // Setting Action runs the report, so the destination and file name have to be in place before
    // it.
    rpt.Action = 1;
    const QString text = bare(vwtest::report::pdfText(rpt.PrintFileName));
    for (const char* s : {"โรงพยาบาล 'ส่วนกลาง'", "รายงานรายการยา", "พาราเซตามอล 500 มก.", "1,000.00", "ยาน้ำแก้ไอผู้ใหญ่",
                          "60.00", "รวม 2 รายการ"})
        EXPECT_TRUE(text.contains(bare(QString::fromUtf8(s)))) << s;
    EXPECT_LT(text.indexOf(QStringLiteral("A001")), text.indexOf(QStringLiteral("B002")));

    // A Null hospital name prints none; a missing template is the engine's failure.
    SetUpDrugListReport(rpt, folder.path(), QStringLiteral("pharm01.rpt"), QVariant());
    // Null becomes an empty quoted string, which keeps the formula well formed.
    EXPECT_EQ(rpt.Formulas.value(0), QStringLiteral("f1 = ''"));
    // Setting up with a template that does not exist raises nothing; the error comes once Action
    // runs the report, and its description must name the template.
    SetUpDrugListReport(rpt, folder.path(), QStringLiteral("pharm99.rpt"), QVariant());
    rpt.Destination = vw::report::crptToFile;
    try {
        rpt.Action = 1;
        ADD_FAILURE();
    } catch (const vw::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("pharm99.rpt"))) << e.description().toStdString();
    }
}
