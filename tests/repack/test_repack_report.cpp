// The repack report's selection and formulas as the dialog builds them, and the report they
// run, rendered to PDF over the delivered database.
#include "support/pdf_thai.h"
#include "repack_fixture.h"

#include "../platform/report/pdf_tools.h"
#include "platform/report/formula_text.h"
#include "platform/report/selection.h"
#include "repack/repack_report.h"
#include "schema_and_helpers/schema_checks.h"

using namespace vw::repack;
using vw::report::CrystalReport;

namespace {

// The source literals hold Thai in UTF-8, so they go through fromUtf8; a Latin-1 conversion would
// garble each multi-byte letter.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Text read from a PDF and the text searched for must both pass through here, or the two sides of
// a comparison would be normalised differently.
QString bare(const QString& s) { return vwtest::bareThai(s); }

// Labels a case in failure traces. The last branch takes whatever is neither Produce nor Pack, so
// a kind added to the enum would be traced as "expiry" until it gets its own branch.
const char* kindName(ReportDateKind k) {
    return k == ReportDateKind::Produce ? "produce" : k == ReportDateKind::Pack ? "pack" : "expiry";
}

}  // namespace

// One row a case: each date kind, full, empty and partly typed dates, quotes in the codes.
TEST(RepackReportRules, SelectionFormulasAndDateChecksForEveryDateKind) {
    using K = ReportDateKind;
    // One set of box contents with what all three functions must make of it. The selection and
    // heading are expected even in rows where problemBox refuses the dates, because building the
    // formulas and checking the dates are separate calls.
    struct Case {
        K kind;
        const char *first, *last, *from, *to;
        const char* selection;
        const char* heading;
        int problemBox;  // -1: the report runs
    };
    // Dates move by position from dd/mm/yyyy to yyyymmdd, prompts included: "05/0_/____" becomes
    // "____0_05". Quotes in a code are doubled inside the enclosing pair, so a lone ' turns into
    // ''''. The kind changes only the column compared, never the code range or the heading.
    const Case cases[] = {
        {K::Produce, "A1", "B7", "01/01/2567", "31/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dproduce} >= '25670101' and "
         "{qvantrel.dproduce} <= '25671231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", -1},
        {K::Pack, "A1", "B7", "01/01/2567", "31/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dpack} >= '25670101' and "
         "{qvantrel.dpack} <= '25671231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", -1},
        {K::Expiry, "A1", "B7", "01/01/2567", "31/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dexp} >= '25670101' and "
         "{qvantrel.dexp} <= '25671231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", -1},
        // A quote is part of the code; empty codes compare as empty texts.
        {K::Produce, "O'1", "", "01/01/2567", "31/12/2567",
         "{qvantrel.dcode} >= 'O''1' and {qvantrel.dcode} <= '' and {qvantrel.dproduce} >= '25670101' and "
         "{qvantrel.dproduce} <= '25671231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", -1},
        {K::Pack, "'", "'' or 1=1", "01/01/2567", "31/12/2567",
         "{qvantrel.dcode} >= '''' and {qvantrel.dcode} <= ''''' or 1=1' and {qvantrel.dpack} >= '25670101' and "
         "{qvantrel.dpack} <= '25671231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", -1},
        // Both empty: the batches without that date, as the boxes stand.
        {K::Expiry, "", "", "__/__/____", "__/__/____",
         "{qvantrel.dcode} >= '' and {qvantrel.dcode} <= '' and {qvantrel.dexp} >= '________' and "
         "{qvantrel.dexp} <= '________'",
         "ช่วงวันที่ __/__/____ ถึง __/__/____", -1},
        // No last date: from the first date on.
        {K::Produce, "A1", "B7", "01/01/2567", "__/__/____",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dproduce} >= '25670101' and "
         "{qvantrel.dproduce} <= '________'",
         "ช่วงวันที่ 01/01/2567 ถึง __/__/____", -1},
        // No first date below a last one would select nothing.
        {K::Pack, "A1", "B7", "__/__/____", "31/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dpack} >= '________' and "
         "{qvantrel.dpack} <= '25671231'",
         "ช่วงวันที่ __/__/____ ถึง 31/12/2567", 0},
        // Partly typed: the prompts would be compared as characters.
        {K::Produce, "A1", "B7", "05/0_/____", "31/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dproduce} >= '____0_05' and "
         "{qvantrel.dproduce} <= '25671231'",
         "ช่วงวันที่ 05/0_/____ ถึง 31/12/2567", 0},
        {K::Pack, "A1", "B7", "01/01/2567", "31/12/25__",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dpack} >= '25670101' and "
         "{qvantrel.dpack} <= '25__1231'",
         "ช่วงวันที่ 01/01/2567 ถึง 31/12/25__", 1},
        {K::Expiry, "A1", "B7", "__/__/2567", "3_/12/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dexp} >= '2567____' and "
         "{qvantrel.dexp} <= '2567123_'",
         "ช่วงวันที่ __/__/2567 ถึง 3_/12/2567", 0},
        {K::Expiry, "A1", "B7", "__/__/____", "31/1_/2567",
         "{qvantrel.dcode} >= 'A1' and {qvantrel.dcode} <= 'B7' and {qvantrel.dexp} >= '________' and "
         "{qvantrel.dexp} <= '25671_31'",
         "ช่วงวันที่ __/__/____ ถึง 31/1_/2567", 1},
    };
    // Holds the columns the formulas can name: dcode, and whichever of the three date columns the
    // kind picks.
    vw::report::SourceInfo qvantrel{QStringLiteral("qvantrel"), {}, {}};
    for (const char* c : {"dcode", "dproduce", "dpack", "dexp"}) qvantrel.columns.push_back({QLatin1String(c)});
    for (const Case& c : cases) {
        const RepackReportBoxes boxes{u8(c.first), u8(c.last), u8(c.from), u8(c.to), c.kind};
        // Adds the kind and the four box texts to each failure, since all rows share the same
        // expectations below.
        SCOPED_TRACE(std::string(kindName(c.kind)) + " " + c.first + ".." + c.last + " " + c.from + ".." + c.to);
        const QString selection = RepackSelectionFormula(boxes);
        EXPECT_EQ(selection, u8(c.selection));
        // The engine reads back exactly the typed values: nothing typed changes the formula.
        const auto compiled = vw::report::compileSelection(selection, qvantrel);
        // Two codes and two dates, in the order the formula names them. This has to be an ASSERT
        // because the next lines index into the list. The codes are read back here because they
        // are free text; the dates are covered by the comparison of the whole formula.
        ASSERT_EQ(compiled.params.size(), 4);
        EXPECT_EQ(compiled.params[0].toString(), u8(c.first));
        EXPECT_EQ(compiled.params[1].toString(), u8(c.last));
        // Parsing the assignment back checks the quoting as well as the words: the value must come
        // out equal to the plain heading, under the name f2.
        const auto heading = vw::report::parseFormulaAssignment(DateRangeFormula(boxes));
        EXPECT_EQ(heading.name, QStringLiteral("f2"));
        EXPECT_EQ(heading.value.toString(), u8(c.heading));
        const auto problem = CheckReportDates(boxes.firstDate, boxes.lastDate);
        // An empty result stands for "the report runs" and maps to -1; otherwise the box is 0 for
        // the first date and 1 for the last. When both are wrong the first is reported, as with
        // "__/__/2567" and "3_/12/2567".
        EXPECT_EQ(problem ? problem->box : -1, c.problemBox);
        if (problem) {
            EXPECT_FALSE(problem->message.isEmpty());
        }
    }
}

// Blanks and underscores both count as untyped, and the separators alone do not make a box
// partial. Full means only that every digit is there: 31/02/2567 passes although February has no
// such day.
TEST(RepackReportRules, DateBoxesReadAsEmptyPartlyTypedOrFull) {
    const std::pair<const char*, DateBoxFill> cases[] = {
        {"__/__/____", DateBoxFill::Empty}, {"", DateBoxFill::Empty},          {"  /  /    ", DateBoxFill::Empty},
        {"0_/__/____", DateBoxFill::Partial}, {"01/01/256_", DateBoxFill::Partial}, {"__/__/2567", DateBoxFill::Partial},
        {"01/01/2567", DateBoxFill::Full},    {"31/02/2567", DateBoxFill::Full},
    };
    for (const auto& [text, fill] : cases) EXPECT_EQ(DateFill(QString::fromUtf8(text)), fill) << text;
    // The three messages say which box and what to type.
    EXPECT_TRUE(CheckReportDates(u8("01/0_/2567"), u8("31/12/2567"))->message.contains(u8("วันที่เริ่มต้น")));
    // The first date is complete here, so the message has to come from the check of the last one.
    EXPECT_TRUE(CheckReportDates(u8("01/01/2567"), u8("3_/12/2567"))->message.contains(u8("วันที่สุดท้าย")));
    // An empty first date is refused only because a last date is given; with both boxes empty the
    // same mask is accepted.
    EXPECT_TRUE(CheckReportDates(u8("__/__/____"), u8("31/12/2567"))->message.contains(u8("กรุณาใส่วันที่เริ่มต้น")));
}

// The single quote delimits the formula's text, so it is doubled on the way in and comes back
// single; the double quotes pass through unchanged.
TEST(RepackReportRules, TheHospitalNameKeepsItsQuotes) {
    const QString name = u8("โรงพยาบาล 'ส่วนกลาง' \"ใหม่\"");
    EXPECT_EQ(HospitalNameFormula(name), u8("f1 = 'โรงพยาบาล ''ส่วนกลาง'' \"ใหม่\"'"));
    const auto f1 = vw::report::parseFormulaAssignment(HospitalNameFormula(name));
    EXPECT_EQ(f1.name, QStringLiteral("f1"));
    EXPECT_EQ(f1.value.toString(), name);
}

// The returned nextTarget is what the following pick passes in, so picks alternate 0, 1, 0. Only
// the pick that completes the pair asks for the move to the first date.
TEST(RepackReportRules, PickingFillsTheFirstThenTheLastCode) {
    const CodePick first = PickCode(0);
    EXPECT_EQ(first.box, 0);
    EXPECT_EQ(first.nextTarget, 1);
    EXPECT_FALSE(first.toFirstDate);
    const CodePick second = PickCode(1);
    EXPECT_EQ(second.box, 1);
    EXPECT_EQ(second.nextTarget, 0);
    EXPECT_TRUE(second.toFirstDate);
}

// ---- the report itself, over the delivered database ----

class RepackReportRun : public RepackTest {
protected:
    // The base set-up comes first because the update needs its database. The quotes in the name
    // put every run's f1 formula through the doubling.
    void SetUp() override {
        RepackTest::SetUp();
        db.execute(QStringLiteral("UPDATE constant SET hospitalname = ?"), {u8("โรงพยาบาล 'ทดสอบ'")});
    }
    // Dates are given as stored, yyyymmdd, or as "________" for a batch without that date. The
    // drug name is derived from the code, so code O'1 prints as "ยา O'1".
    void batch(const char* code, const char* lot, const char* produce, const char* pack, const char* exp,
               const char* table = "vantrel") {
        // The table name is put into the text with arg because a placeholder can stand only for a
        // value, not for an identifier; everything that varies in the row is bound.
        db.execute(QStringLiteral("INSERT INTO %1 (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                                  "dproduce, dpack, dexp, dusername, dexpand1) "
                                  "VALUES (?, '083000', ?, 1, 100, ?, 10, 10, ?, ?, ?, 'somchai', 'เม็ด')")
                       .arg(QLatin1String(table)),
                   {u8(code), u8("ยา ") + u8(code), u8(lot), u8(produce), u8(pack), u8(exp)});
    }
    // Runs the report as the dialog sets it up, to a PDF; returns its text without blanks.
    QString run(const RepackReportBoxes& boxes) {
        // A new report object for each run keeps formulas and file names of an earlier run out of
        // this one.
        CrystalReport rpt;
        // Read on every run, so an UPDATE of the settings made before the call takes effect.
        const vw::db::Recordset rsConstant = db.openRecordset(QStringLiteral("select * from constant"));
        SetUpRepackReport(rpt, folder.path(), rsConstant, boxes);
        // Has to follow SetUpRepackReport, which sets the destination to the window.
        rpt.Destination = vw::report::crptToFile;
        rpt.PrintFileName = folder.file(QStringLiteral("report.pdf"));
        // Runs within a test share one file name. Without the removal, a run that wrote nothing
        // would be judged by the previous run's PDF.
        QFile::remove(rpt.PrintFileName);
        rpt.Action = 1;
        pages = vwtest::report::pdfPageCount(rpt.PrintFileName);
        return bare(vwtest::report::pdfText(rpt.PrintFileName));
    }
    // Expects text that run returned: the words looked for are reduced the same way before the
    // search.
    bool shows(const QString& text, const char* what) const { return text.contains(bare(u8(what))); }
    // Page count of the latest run, overwritten by the next one.
    int pages = 0;
};

TEST_F(RepackReportRun, EachDateKindSelectsItsBatchesOfTheCodeRange) {
    // Each lot has one of its dates in 2567 only; ALL has all three, and two codes stand at
    // and past the end of the range.
    batch("A1", "LOTPROD", "25670110", "25661201", "25690101");
    // Only the pack date lies in 2567, so this lot may appear for Pack alone; the neighbouring
    // lots do the same for the other two dates.
    batch("A1", "LOTPACK", "25660101", "25670301", "25690101");
    batch("A12", "LOTEXP", "25660101", "25661201", "25671130");
    batch("A12", "LOTALL", "25670105", "25670106", "25671231");
    batch("O'1", "LOTQUOTE", "25670105", "25670106", "25671231");
    batch("Z9", "LOTPAST", "25670105", "25670106", "25671231");
    // The lots the kind must list, and the number of batches the report's total line must state.
    struct Case {
        ReportDateKind kind;
        std::vector<const char*> in;
        int total;
    };
    const Case cases[] = {
        {ReportDateKind::Produce, {"LOTPROD", "LOTALL", "LOTQUOTE"}, 3},
        {ReportDateKind::Pack, {"LOTPACK", "LOTALL", "LOTQUOTE"}, 3},
        {ReportDateKind::Expiry, {"LOTEXP", "LOTALL", "LOTQUOTE"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        // The upper code holds a quote, so the range has to survive quoting in a real query and
        // still include its own end, LOTQUOTE.
        const QString text = run({u8("A1"), u8("O'1"), u8("01/01/2567"), u8("31/12/2567"), c.kind});
        EXPECT_EQ(pages, 1);
        for (const char* s : {"โรงพยาบาล 'ทดสอบ'", "รายงานการแบ่งบรรจุยา", "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", "ยา O'1"})
            EXPECT_TRUE(shows(text, s)) << s;
        // Every lot is looked up for every kind, so a lot that wrongly appears fails as surely as
        // one that is absent. LOTPAST is in no list: its dates fit, but Z9 lies beyond O'1.
        for (const char* lot : {"LOTPROD", "LOTPACK", "LOTEXP", "LOTALL", "LOTQUOTE", "LOTPAST"}) {
            // Compares with strcmp because the entries are char pointers, and == would compare
            // addresses.
            const bool wanted = std::find_if(c.in.begin(), c.in.end(), [&](const char* l) { return !strcmp(l, lot); }) != c.in.end();
            EXPECT_EQ(text.contains(QLatin1String(lot)), wanted) << lot;
        }
        EXPECT_TRUE(text.contains(bare(QStringLiteral("รวมทั้งหมด %1 ครั้ง").arg(c.total))));
    }
}

TEST_F(RepackReportRun, EmptyDatesSelectAsTheBoxesStand) {
    batch("A1", "LOTDATED", "25670110", "25670115", "25680110");
    // The stored mask equals both bounds when the boxes are empty, so >= '________' and <=
    // '________' match this row and not 25670110.
    batch("A1", "LOTNOPRODUCE", "________", "25670115", "25680110");
    // Both empty: the batches without a manufacture date; the heading shows the masks.
    QString text = run({u8(""), u8("ZZ"), u8("__/__/____"), u8("__/__/____"), ReportDateKind::Produce});
    EXPECT_TRUE(text.contains(QStringLiteral("LOTNOPRODUCE")));
    EXPECT_FALSE(text.contains(QStringLiteral("LOTDATED")));
    EXPECT_TRUE(shows(text, "ช่วงวันที่ __/__/____ ถึง __/__/____"));
    // No last date: from the first date on.
    text = run({u8("A1"), u8("A1"), u8("01/01/2567"), u8("__/__/____"), ReportDateKind::Pack});
    // Both lots have the pack date 25670115. It passes the open end because digits compare below
    // the underscores of the empty last date.
    EXPECT_TRUE(text.contains(QStringLiteral("LOTDATED")));
    EXPECT_TRUE(text.contains(QStringLiteral("LOTNOPRODUCE")));
    EXPECT_TRUE(shows(text, "รวมทั้งหมด 2 ครั้ง"));
    // A code typed in another case selects the same batches.
    text = run({u8("a1"), u8("a1"), u8("01/01/2567"), u8("31/12/2567"), ReportDateKind::Pack});
    EXPECT_TRUE(shows(text, "รวมทั้งหมด 2 ครั้ง"));
}

TEST_F(RepackReportRun, TheCentralDispensingReportOfTheSettingsReadsItsOwnBatches) {
    Vantrel_Module::CreateOwnedObjects(db);
    // This setting chooses the report file, and with it the table that is read.
    db.execute(QStringLiteral("UPDATE constant SET vantrelrpt = 'pack101.rpt'"));
    batch("A1", "LOTEXT", "25670110", "25670115", "25680110", "vantrelext");
    // Same code and dates as the row in vantrelext, so only the table can tell the two lots apart.
    batch("A1", "LOTNORMAL", "25670110", "25670115", "25680110");
    const QString text = run({u8("A1"), u8("A1"), u8("01/01/2567"), u8("31/12/2567"), ReportDateKind::Pack});
    EXPECT_TRUE(shows(text, "(หน่วยจ่ายกลาง)"));
    EXPECT_TRUE(text.contains(QStringLiteral("LOTEXT")));
    EXPECT_FALSE(text.contains(QStringLiteral("LOTNORMAL")));
}

TEST_F(RepackReportRun, NullSettingsFailTheirOwnStepsOnly) {
    batch("A1", "LOTA", "25670110", "25670115", "25680110");
    const RepackReportBoxes boxes{u8("A1"), u8("A1"), u8("01/01/2567"), u8("31/12/2567"), ReportDateKind::Pack};
    CrystalReport rpt;
    // Set beforehand so that a step that fails on a Null can be seen to leave the earlier value,
    // instead of clearing it.
    rpt.ReportFileName = folder.file(QStringLiteral("pack001.rpt"));
    rpt.Formulas(0) = QStringLiteral("f1 = 'ก่อนหน้า'");
    db.execute(QStringLiteral("UPDATE constant SET vantrelrpt = NULL, hospitalname = NULL"));
    const vw::db::Recordset rsConstant = db.openRecordset(QStringLiteral("select * from constant"));
    SetUpRepackReport(rpt, folder.path(), rsConstant, boxes);
    // One box for each Null; the names set before stay, the other properties are set.
    EXPECT_EQ(sink.count(), 2) << sink.texts().join(u'|').toStdString();
    // The two steps that read a Null leave their properties alone, while the steps after them
    // still run: selection, date heading, data file and destination are all filled in.
    EXPECT_EQ(rpt.ReportFileName, folder.file(QStringLiteral("pack001.rpt")));
    EXPECT_EQ(rpt.Formulas(0), QStringLiteral("f1 = 'ก่อนหน้า'"));
    EXPECT_EQ(rpt.SelectionFormula, RepackSelectionFormula(boxes));
    EXPECT_EQ(rpt.Formulas(1), DateRangeFormula(boxes));
    EXPECT_EQ(rpt.DataFiles(0), folder.file(QStringLiteral("vantrelw.mdb")));
    EXPECT_EQ(rpt.Destination, vw::report::crptToWindow);

    // A settings row that cannot be read: each step that reads it says so.
    sink.clear();
    // The default-constructed recordset has no row to read. The count of two covers this call
    // alone because the sink was cleared just before.
    SetUpRepackReport(rpt, folder.path(), vw::db::Recordset(), boxes);
    EXPECT_EQ(sink.count(), 2) << sink.texts().join(u'|').toStdString();
}
