// The print command: the print batch, the sheet count, the output roads, and whole runs to PDF.
#include "sticker_fixture.h"

#include "pdf_reader.h"
#include "platform/core/app_folder.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_preview.h"
#include "schema_and_helpers/date_texts.h"
#include "sticker_print/print_command.h"
#include "sticker_print/print_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace vw::sticker_print;
using namespace vwtest::sticker;

namespace {

// Follows a saved record from the typed entries to the paper, against a test database. SetUp gives
// each test a renderer state and a print panel. Tests of whole runs write settings and a record,
// call RunPrintCommand, then look at the rows in printpack, the messages in sink, and the panel,
// preview, report or PDF. Settings must be written before the run that should see them. ExpNum1 at
// 1 picks the report; ExpText1 asks for a preview with N and for none with Y; ExpText2 is the
// default code and ExpText3 says whether a drug's own code is used.
class Command : public StickerTest {
protected:
    // The base SetUp has to come first, because the host and the folder used below come from it.
    void SetUp() override {
        StickerTest::SetUp();
        state = makeState(Host::Repack, QStringLiteral("0001"));
        panel = new PrintPanel(*state, host.get());
        panel->setCodes({QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")});
        // Picked after the list is filled, so 0001 is the chosen code whatever filling the list
        // does to its current text.
        panel->codeList()->setCurrentText(QStringLiteral("0001"));
        // The ini file lies in the test's own folder, so the panel does not touch the one of a
        // real installation.
        panel->setIniPath(folder.file(QStringLiteral("vantrelw.ini")));
    }
    int batchRows() const { return scalar(QStringLiteral("SELECT count(*) FROM printpack")).toInt(); }
    // Gives the entries as the screen holds them for a saved record: quantities as text, dates
    // turned from the stored year-first form to day-first. The six notes are fixed and must equal
    // those addRecord stores, or a run with unchanged entries would be refused.
    EntryValues typedAsSaved(const Record& r) const {
        EntryValues e;
        e.dcode = r.dcode;
        e.dname = r.dname;
        e.dunit1 = QString::number(r.dunit1);
        e.dunit2 = QString::number(r.dunit2);
        e.dlotno = r.dlotno;
        e.dvantrel = QString::number(r.dvantrel);
        e.dvantrelok = QString::number(r.dvantrelok);
        e.dproduce = Vantrel_Module::YmdToDmy(r.dproduce);
        e.dpack = Vantrel_Module::YmdToDmy(r.dpack);
        e.dexp = Vantrel_Module::YmdToDmy(r.dexp);
        e.unit = r.unit;
        e.shelfLife = r.shelfLife;
        e.notes = {QStringLiteral("n1"), QString(), QString(), QString(), QString(), QStringLiteral("n6")};
        return e;
    }

    std::unique_ptr<RendererState> state;
    // Built with the host as its parent, so no test deletes it.
    PrintPanel* panel = nullptr;
};

}  // namespace

// The count is packs / 6 + 1, with halves going to the even number: 9 packs give 2.5 and so 2
// sheets, 15 give 3.5 and so 4, 21 give 4.5 and again 4. Empty text and Null count as no packs,
// which still makes one sheet.
TEST_F(Command, SixPerSheetHalvesToEven) {
    for (auto [packs, sheets] : std::vector<std::pair<QVariant, int>>{
             {0, 1}, {QString(), 1}, {3, 2}, {6, 2}, {9, 2}, {12, 3}, {15, 4}, {21, 4}, {QVariant(), 1}})
        EXPECT_EQ(SixPerSheetCount(packs), sheets) << packs.toString().toStdString();
    // 200000 / 6 + 1 is about 33334, above the 32767 a signed 16-bit number holds, so the count
    // throws instead of wrapping round.
    EXPECT_THROW(SixPerSheetCount(200000), vw::Error);  // beyond 16 bits
}

// The capital Y in ExpText3 makes the drug's own code decide the stickers per sheet and replace
// the state's code, and only then does TwoPerPrint halve the rows written. With the other values
// tried here the batch counts six per sheet and leaves the code alone.
TEST_F(Command, BatchRowsAndTheirCount) {
    struct Case {
        double packs;
        QString ownCode;  // exptext3
        QString drugCode;
        qint16 twoPerPrint;
        int rows;
        QString codeAfter;
    };
    // FOUR needs its layout, a sheet row and a drug that names it: the sheet's type is what makes
    // the batch divide by four instead of six.
    addLayout(QStringLiteral("FOUR"), {{1, QStringLiteral("dname")}});
    addSheet(QStringLiteral("FOUR"), 2);
    addDrug(QStringLiteral("OWN4"), QStringLiteral("FOUR"), QStringLiteral("d"), QStringLiteral("a"));
    const std::vector<Case> cases = {
        {15, "N", "PARA500", 0, 4, "XX"},
        {15, "N", "PARA500", 1, 4, "XX"},     // the table keeps four rows; the panel halves
        {10, "Y", "OWN4", 0, 4, "FOUR"},      // 10 / 4 + 1 = 3.5 gives 4
        {10, "Y", "OWN4", 1, 2, "FOUR"},
        {0, "Y", "OWN4", 1, 0, "FOUR"},       // 1 / 2 rounds to 0
        {9, "Y", "PARA500", 0, 2, "0001"},    // a blank own code takes exptext2
        {15, "y", "OWN4", 0, 4, "XX"},        // lower case: six per sheet, code unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packs);
        setSetting(QStringLiteral("ExpText3"), c.ownCode);
        Record r;
        r.dcode = c.drugCode;
        r.dvantrelok = c.packs;
        const qint32 id = addRecord(r);
        state->TwoPerPrint = c.twoPerPrint;
        // XX is a code no layout here has, so finding it afterwards proves the batch left the code
        // alone. It is set again on each pass because the Y cases overwrite it.
        state->stickerCode = QStringLiteral("XX");
        const PrintBatch b = BuildPrintBatch(*state, id, ReadPrintSettings(db()));
        // For 10 packs with the halving on, 10 / 4 + 1 = 3.5 becomes 1.75 when halved and so 2
        // rows; halving the rounded 4 gives the same.
        EXPECT_EQ(b.sheetCount, c.rows);
        EXPECT_EQ(batchRows(), c.rows);
        EXPECT_EQ(b.stickerCode, c.codeAfter);
    }
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
}

// 13 / 6 + 1 = 3.17 gives three rows, each a full copy of the record. The row added from the other
// record must be gone, or the count would be 4.
TEST_F(Command, TheBatchRowIsTheRecordAsStored) {
    Record r;
    r.dvantrelok = 13;
    const qint32 id = addRecord(r);
    Record other;
    addBatchRow(other);  // the previous run's rows go
    BuildPrintBatch(*state, id, ReadPrintSettings(db()));
    ASSERT_EQ(batchRows(), 3);
    auto rs = db().openRecordset(QStringLiteral("printpack"));
    // Notes one to six go to dexpand4 up to dexpand9, so n1 and n6 mark both ends. The empty
    // second note stands in the batch as one blank, while dexpand10, past the notes, stays Null.
    const std::vector<std::pair<const char*, QVariant>> want = {
        {"dcode", r.dcode},        {"dtime", r.time},        {"dname", r.dname},
        {"dunit1", 1.0},           {"dunit2", 1000.0},       {"dlotno", r.dlotno},
        {"dvantrel", 10.0},        {"dvantrelok", 13.0},     {"dproduce", r.dproduce},
        {"dpack", r.dpack},        {"dexp", r.dexp},         {"dusername", r.dusername},
        {"dexpand1", r.unit},      {"dexpand2", QStringLiteral("แก้ปวด ลดไข้")},
        {"dexpand3", QStringLiteral("รับประทานหลังอาหาร")}, {"dexpand4", QStringLiteral("n1")},
        {"dexpand5", QStringLiteral(" ")}, {"dexpand9", QStringLiteral("n6")}, {"id", id},
    };
    for (; !rs.eof(); rs.moveNext()) {
        // Both sides are compared as text, so 13.0 matches whichever number type the database
        // returns for the column.
        for (const auto& [column, value] : want)
            EXPECT_EQ(rs.value(QString::fromLatin1(column)).toString(), value.toString()) << column;
        EXPECT_TRUE(rs.value(QStringLiteral("dexpand10")).isNull());
    }
}

// An unknown drug does not stop the batch: 60 / 6 + 1 = 11 rows are written with the drug's own
// text left Null. The message must come once for the batch, not once for each row.
TEST_F(Command, ADrugMissingFromTheListIsSaidOnce) {
    Record r;
    r.dcode = QStringLiteral("GONE");
    r.dvantrelok = 60;  // 11 rows
    const qint32 id = addRecord(r);
    BuildPrintBatch(*state, id, ReadPrintSettings(db()));
    EXPECT_EQ(batchRows(), 11);
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT dexpand2 FROM printpack")).isNull());
}

TEST_F(Command, UnsavedEntriesStopThePrint) {
    Record r;
    const qint32 id = addRecord(r);
    addBatchRow(Record{});
    // This is the baseline: if the untouched entries already differed, the refusals below would
    // prove nothing about the edited field.
    EXPECT_TRUE(EntriesDifferingFromRecord(db(), id, typedAsSaved(r)).isEmpty());
    struct Case {
        const char* column;
        std::function<void(EntryValues&)> edit;
    };
    const std::vector<Case> cases = {
        {"dlotno", [](EntryValues& e) { e.dlotno = QStringLiteral("L999"); }},
        {"dexp", [](EntryValues& e) { e.dexp = QStringLiteral("01/02/2570"); }},
        {"dvantrelok", [](EntryValues& e) { e.dvantrelok = QStringLiteral("16"); }},
        {"dexpand9", [](EntryValues& e) { e.notes[5] = QStringLiteral("changed"); }},
    };
    for (const Case& c : cases) {
        EntryValues e = typedAsSaved(r);
        c.edit(e);
        // The answer names the record's column, not the entry's field: the sixth note, notes[5],
        // is reported as dexpand9.
        EXPECT_EQ(EntriesDifferingFromRecord(db(), id, e), QStringList{QString::fromLatin1(c.column)});
        // Cleared on each pass, so the single message counted below belongs to this run.
        sink.clear();
        const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, e);
        EXPECT_TRUE(res.refused);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.texts().front(), saveFirstMessage());
        EXPECT_EQ(batchRows(), 1);  // the last run's batch stays
        EXPECT_TRUE(panel->isHidden());
    }
    // Typed as saved, with the quantities written another way: it prints.
    EntryValues same = typedAsSaved(r);
    // Quantities are compared by value, so 15.00 equals the stored 15. The run then replaces the
    // one old row with 15 / 6 + 1 = 3.5, rounded to 4 rows.
    same.dvantrelok = QStringLiteral("15.00");
    sink.clear();
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, same);
    EXPECT_FALSE(res.refused);
    EXPECT_EQ(batchRows(), 4);
    EXPECT_FALSE(panel->isHidden());
}

// The panel's plan is worked out from the settings alone, without a window. An empty left or top
// means the plan names no position. The tick halves the count only where the chooser is not shown:
// 7 / 2 = 3.5 is written as 4, but with Y it stays 7. The own-code setting is read in either case
// here and a blank counts as N, while an unknown letter gives no plan.
TEST_F(Command, PanelPlans) {
    struct Case {
        QString preview, own;
        bool ticked;
        std::optional<PanelPlan> want;
    };
    auto plan = [](bool shown, std::optional<int> l, std::optional<int> t, int h, const char* count) {
        PanelPlan p;
        p.chooserShown = shown;
        p.left = l;
        p.top = t;
        p.height = h;
        p.countText = QString::fromLatin1(count);
        return std::optional<PanelPlan>(p);
    };
    const std::vector<Case> cases = {
        {"N", "N", false, plan(false, 2325, 1890, 1230, "7")},
        {"N", "n", true, plan(false, 2325, 1890, 1230, "4")},  // 7 / 2 written as a whole number
        {"N", " ", false, plan(false, 2325, 1890, 1230, "7")},
        {"N", "Y", true, plan(true, std::nullopt, 1260, 1900, "7")},
        {"N", "y", false, plan(true, std::nullopt, 1260, 1900, "7")},
        {"Y", "N", false, plan(false, std::nullopt, std::nullopt, 1230, "7")},
        {"Y", "Y", false, plan(true, std::nullopt, std::nullopt, 1900, "7")},
        {"N", "X", false, std::nullopt},
    };
    for (const Case& c : cases) {
        PrintSettings s;
        s.printMethod = 2;
        s.previewSetting = c.preview;
        s.ownCodeSetting = c.own;
        const auto got = PlanPanel(s, OutputRoadOf(s), 7, c.ticked);
        // Presence is compared first because reading an empty optional is undefined. A mismatch
        // ends the test here, and the X case, rightly empty on both sides, goes on to the next.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.own.toStdString();
        if (!got) continue;
        EXPECT_EQ(got->chooserShown, c.want->chooserShown);
        EXPECT_EQ(got->left, c.want->left);
        EXPECT_EQ(got->top, c.want->top);
        EXPECT_EQ(got->height, c.want->height);
        EXPECT_EQ(got->countText, c.want->countText) << c.preview.toStdString() << c.own.toStdString();
    }
    // Method 1 takes the report whatever the preview setting says. Method 2 needs a capital N or
    // Y, and another method, or Null, gives no road at all.
    for (auto [method, preview, road] : std::vector<std::tuple<QVariant, QString, OutputRoad>>{
             {1, "Q", OutputRoad::Report}, {2, "N", OutputRoad::PanelWithPreview},
             {2, "Y", OutputRoad::PanelWithoutPreview}, {2, "n", OutputRoad::None}, {3, "N", OutputRoad::None},
             {QVariant(), "N", OutputRoad::None}}) {
        PrintSettings s;
        s.printMethod = method;
        s.previewSetting = preview;
        EXPECT_EQ(OutputRoadOf(s), road);
    }
}

TEST_F(Command, PreviewRoadShowsTheFirstRowAndTheCount) {
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("N"));
    Record r;
    const qint32 id = addRecord(r);
    int browsed = 0;
    QList<int> progress;
    // The hooks write to the locals above by reference, so those must live until the run returns.
    PrintCommandHooks hooks;
    hooks.backToBrowsing = [&] { ++browsed; };
    hooks.progress = [&](int i) { progress << i; };
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r), hooks);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(res.road, OutputRoad::PanelWithPreview);
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(progress, (QList<int>{1, 4}));  // the first row, then its copies at once
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(preview()->isHidden());
    // The box shows the sheets, not the packs: 15 / 6 + 1 = 3.5 gives 4.
    EXPECT_EQ(panel->countBox()->text(), QStringLiteral("4"));
    EXPECT_EQ(preview()->label(1)->caption(), r.dname);  // code 0001, a standard sheet
    EXPECT_EQ(batchProgressText(3), QStringLiteral("กรุณารอสักครู่ กำลังคำนวณรายการที่  3"));
}

// ---- whole runs: from the recorded batch to the paper ----

namespace {

// The word of the page whose top-left corner is nearest to (x, y).
const vwtest::PdfWord* wordNear(const std::vector<vwtest::PdfWord>& words, int page, double x, double y) {
    // Stays null when the page, counted from 0, has no words. Otherwise it points into the
    // caller's vector, which must outlive it. There is no limit on the distance, so the caller has
    // to check the place itself.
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

}  // namespace

TEST_F(Command, OwnDrawingRunToPdfCarriesTheRecordAtItsMillimetres) {
    // Reading the PDF back needs outside tools; a machine without them skips the test instead of
    // failing it.
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("Y"));  // no preview
    // A layout that fits the 43 x 16 mm stickers of the six-sticker sheet.
    addLayout(QStringLiteral("S6"), {{1, QStringLiteral("dlotno"), 1, 1, 2, 1, 20, 4, 9},
                                     {2, QStringLiteral("dproduce"), 1, 3, 2, 6, 20, 4, 8},
                                     {3, QStringLiteral("dexp"), 1, 3, 22, 6, 20, 4, 8, QStringLiteral("1000")}});
    panel->setCodes({QStringLiteral("S6")});
    panel->codeList()->setCurrentText(QStringLiteral("S6"));
    Record r;
    r.dvantrelok = 8;  // 8 / 6 + 1 = 2.33: two sheets
    const qint32 id = addRecord(r);
    // This run only writes the batch and opens the panel. The paper comes from the click below,
    // which prints from that batch, so the order matters.
    ASSERT_FALSE(RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r)).refused);
    ASSERT_EQ(panel->countBox()->text(), QStringLiteral("2"));

    // The %1 in the name takes the job's number, giving sheet1.pdf and sheet2.pdf. The panel gets
    // this object by reference, so it must stay alive through the click.
    vw::printing::PdfPrinterObject pdf(folder.file(QStringLiteral("sheet%1.pdf")));
    panel->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
    panel->Command_Click(0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(pdf.documentsEnded(), 2);  // one job per sheet
    if (const QString dir = qEnvironmentVariable("VW_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(folder.file(QStringLiteral("sheet1.pdf")), dir + QStringLiteral("/sticker-sheet.pdf"));

    // What the stickers must say: the batch row as stored.
    auto row = db().openRecordset(QStringLiteral("printpack"));
    const QString lot = row.value(QStringLiteral("dlotno")).toString();
    const QString made = Vantrel_Module::YmdToDmy(row.value(QStringLiteral("dproduce")).toString());
    const QString expires = Vantrel_Module::YmdToDmy(row.value(QStringLiteral("dexp")).toString());
    // Ties the batch row back to the record, so the checks on paper hold for what was entered and
    // not just for what the batch happens to contain.
    ASSERT_EQ(lot, r.dlotno);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QString file = folder.file(QStringLiteral("sheet%1.pdf").arg(sheet));
        ASSERT_EQ(vwtest::pdfPageCount(file), 1);
        const auto words = vwtest::pdfWords(file);
        // Lot at (2, 1), the dates at (2, 6) and (22, 6) of every sticker.
        const QPointF six[] = {{0, 0}, {43, 0}, {0, 16}, {43, 16}, {0, 32}, {43, 32}};
        // All six stickers of both sheets are checked, although there are only 8 packs, because a
        // sheet is always filled. Each offset is added to the item's own place: the expiry date of
        // the fourth sticker is looked for at 43 + 22 = 65 mm across and 16 + 6 = 22 mm down.
        for (const QPointF& o : six) {
            for (auto [x, y, text] : {std::tuple{2.0, 1.0, lot}, std::tuple{2.0, 6.0, made},
                                      std::tuple{22.0, 6.0, expires}}) {
                const auto* w = wordNear(words, 0, o.x() + x, o.y() + y);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->text, text);
                // The nearest word may still be far away, so its corner must also lie within half
                // a millimetre of the layout's place.
                EXPECT_NEAR(w->boxMm.left(), o.x() + x, 0.5) << text.toStdString();
                EXPECT_NEAR(w->boxMm.top(), o.y() + y, 0.5) << text.toStdString();
            }
        }
    }
}

TEST_F(Command, ReportRoadRunsTheStickerReportWithItsFormulas) {
    if (const QString missing = vwtest::missingPdfTools(); !missing.isEmpty())
        GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
    vw::printing::installFontSubstitutions();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/sticker0.rpt"), folder.file(QStringLiteral("sticker0.rpt"))));
    sql(QStringLiteral("UPDATE editrpt SET data6 = ?"), {QStringLiteral("Lot O'No")});  // a quote stays text
    setSetting(QStringLiteral("ExpNum1"), 1);
    Record r;
    r.dvantrelok = 12;  // 3 sheets
    const qint32 id = addRecord(r);
    vw::report::CrystalReport report;
    const PrintCommandResult res = RunPrintCommand(*state, panel, &report, id, typedAsSaved(r));
    EXPECT_EQ(res.road, OutputRoad::Report);
    EXPECT_TRUE(panel->isHidden());
    // The text stands between single quotes in the formula, so a quote inside it is doubled;
    // otherwise it would end the text early. On the page it is a single quote again, as the count
    // below shows.
    EXPECT_EQ(report.Formulas.value(2), QStringLiteral("t3 = 'Lot O''No'"));
    EXPECT_EQ(report.Destination, vw::report::crptToWindow);
    EXPECT_EQ(report.lastPageCount(), 3);
    // The window of the first run is removed before the same report object runs again, this time
    // to a file.
    delete report.window();

    const QString pdf = folder.file(QStringLiteral("method1.pdf"));
    report.PrintFileName = pdf;
    // No new batch is built here: the report reads the three rows the command left in printpack
    // and writes to the file name set just above.
    RunStickerReport(report, ReadPrintSettings(db()), QStringLiteral("printpack"), vw::report::crptToFile);
    EXPECT_EQ(vwtest::pdfPageCount(pdf), 3);
    const QString text = vwtest::pdfText(pdf);
    // Three sheets of six stickers carry the text 18 times.
    EXPECT_EQ(text.count(QStringLiteral("Lot O'No L6701A")), 18) << text.toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
}

// The normal kind's screen with the central dispensing unit's sticker report named: the
// batch is built, nothing prints, and the message names the file to choose.
TEST_F(Command, ReportRoadRefusesAStickerReportOfTheOtherScreensBatch) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/sticker1.rpt"), folder.file(QStringLiteral("sticker1.rpt"))));
    sql(QStringLiteral("UPDATE constant SET rptname = 'sticker1.rpt'"));
    setSetting(QStringLiteral("ExpNum1"), 1);
    Record r;
    const qint32 id = addRecord(r);
    vw::report::CrystalReport report;
    const PrintCommandResult res = RunPrintCommand(*state, panel, &report, id, typedAsSaved(r));
    EXPECT_EQ(res.road, OutputRoad::Report);
    // The batch is written before the report file is checked, so 15 packs still leave their four
    // rows although nothing prints.
    EXPECT_EQ(res.batch.rowsWritten, 4);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("กรุณาเลือกไฟล์ sticker0.rpt")))
        << sink.texts().front().toStdString();
    EXPECT_EQ(report.lastPageCount(), 0);
    EXPECT_EQ(report.window(), nullptr);
    EXPECT_TRUE(report.ReportFileName.isEmpty());  // the run was not even set up
}

TEST_F(Command, ABatchThatCannotBeWrittenWholeLeavesThePreviousOne) {
    addBatchRow(Record{});
    addBatchRow(Record{});
    // The table takes no more than three rows: the fourth write fails.
    sql(QStringLiteral("CREATE TRIGGER full_batch BEFORE INSERT ON printpack WHEN (SELECT count(*) FROM printpack) >= 3 "
                       "BEGIN SELECT RAISE(ABORT, 'the batch is full'); END"));
    Record r;
    r.dlotno = QStringLiteral("NEWLOT");
    const qint32 id = addRecord(r);  // 15 packs: four sheets
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r));
    EXPECT_TRUE(res.refused);
    EXPECT_EQ(sink.count(), 1);
    // In SQLite, RAISE(ABORT) undoes only the insert that failed. The two old rows can be back
    // only if the emptying and the three good writes were rolled back together with it.
    EXPECT_EQ(batchRows(), 2);
    // The count alone could be right with the wrong rows, so the new lot number must be absent
    // too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM printpack WHERE dlotno = 'NEWLOT'")).toInt(), 0);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(Command, APreviewOfACodeWithoutALayoutSaysSoOnce) {
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("N"));
    // A combo box keeps a text that is not among its items only when it is editable, so this
    // stands for a code typed by hand.
    panel->codeList()->setCurrentText(QStringLiteral("ZZZ"));
    Record r;
    const qint32 id = addRecord(r);
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r));
    // A missing layout does not refuse the run: the panel still opens, so another code can be
    // chosen there.
    EXPECT_TRUE(res.panelShown);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts().front(), noLayoutMessage(QStringLiteral("ZZZ")));
    // Labels are numbered twenty to a sticker, so 120 covers six stickers, and none may show
    // anything.
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(preview()->label(i)->isHidden());
}

// The settings may turn to the print panel while the screen is open, after its loading set
// no code: the panel, whose code chooser may be cut off, starts from the default code.
TEST_F(Command, ABlankCodeListTakesTheDefaultCode) {
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("N"));
    setSetting(QStringLiteral("ExpText2"), QStringLiteral("0002"));
    panel->codeList()->setCurrentText(QString());
    Record r;
    const qint32 id = addRecord(r);
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r));
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(res.panelShown);
    EXPECT_EQ(panel->codeList()->currentText(), QStringLiteral("0002"));
    // The state must follow the list, or the renderer and the panel would disagree about the code.
    EXPECT_EQ(state->stickerCode, QStringLiteral("0002"));
}

// Packs past the sheets the batch can count: said in Thai, and the previous batch stays
// whole for its prints; the panel does not open on an empty batch.
TEST_F(Command, TooManyPacksAreRefusedBeforeTheBatchIsEmptied) {
    setSetting(QStringLiteral("ExpText1"), QStringLiteral("N"));
    Record r;
    const qint32 id = addRecord(r);
    ASSERT_FALSE(RunPrintCommand(*state, panel, nullptr, id, typedAsSaved(r)).refused);
    ASSERT_EQ(batchRows(), 4);
    // The first run opened the panel and may have used the sink. Both are reset so that the checks
    // below speak of the second run only.
    panel->hide();
    sink.clear();
    Record huge;
    huge.dvantrelok = 1.4e15;
    const qint32 hugeId = addRecord(huge);
    EntryValues typed = typedAsSaved(huge);
    // Written out in digits because QString::number keeps six significant digits and would give
    // 1.4e+15, which is not how a person types it.
    typed.dvantrelok = QStringLiteral("1400000000000000");
    const PrintCommandResult res = RunPrintCommand(*state, panel, nullptr, hugeId, typed);
    EXPECT_TRUE(res.refused);
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(QLatin1Char('|')).toStdString();
    // 1.4e15 / 6 + 1 is about 2.3e14 sheets, so the count overflows before a row is removed, and
    // the message carries the overflow's number.
    EXPECT_EQ(sink.texts().front(), vw::numberedText(tooManySheetsMessage(), vw::err::Overflow));
    EXPECT_EQ(batchRows(), 4);
    EXPECT_TRUE(panel->isHidden());
}

// Method 1's report is meant for the sticker printer as the settings hold it at the run, by
// the installed printer's own name; a name that is not set or not installed leaves the
// report on the default printer.
TEST_F(Command, TheStickerReportIsMeantForTheStickerPrinterOfTheSettings) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/sticker0.rpt"), folder.file(QStringLiteral("sticker0.rpt"))));
    vw::printing::FakePrinterSystem printers({QStringLiteral("Office"), QStringLiteral("Label-1"), QStringLiteral("Label-2")},
                                             QStringLiteral("Office"));
    // Declared after the printer system it refers to, so it is destroyed first and the fake is
    // never left in use after its end.
    vw::printing::ScopedPrinterSystem scope(printers);
    setSetting(QStringLiteral("ExpNum1"), 1);
    const qint32 id = addRecord(Record{});
    sql(QStringLiteral("DELETE FROM setprinter"));
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES ('Label-1', 'Office')"));
    struct Case {
        const char* stored;  // nullptr: Null; "-": no row
        const char* meant;
    };
    const Case cases[] = {
        {"Label-1", "Label-1"}, {"Label-2", "Label-2"},  // changed since the last run
        {" Label-2 ", "Label-2"}, {"label-2", "Label-2"}, {"Gone", ""}, {"  ", ""}, {nullptr, ""},
        {"-", ""},
    };
    vw::report::CrystalReport report;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "Null");
        // The case without a row has to stay last: once the row is deleted, the update in the
        // other branch would find nothing to change.
        if (QLatin1String(c.stored ? c.stored : "") == QLatin1String("-")) sql(QStringLiteral("DELETE FROM setprinter"));
        else
            sql(QStringLiteral("UPDATE setprinter SET printer = ?"),
                {c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant()});
        // A leftover name shows that the run really writes an empty one for a printer that is
        // missing or not set, instead of leaving the property alone.
        report.PrinterName = QStringLiteral("left from before");
        // With nullopt there are no typed entries to compare with the record, so the run goes
        // straight on to the batch and the report.
        ASSERT_FALSE(RunPrintCommand(*state, panel, &report, id, std::nullopt).refused);
        EXPECT_EQ(report.PrinterName, QString::fromLatin1(c.meant));
        ASSERT_NE(report.window(), nullptr) << sink.texts().join(QLatin1Char('|')).toStdString();
        // The same report serves every case, so its window is removed before the next run opens
        // one.
        delete report.window();
    }
    EXPECT_EQ(printers.defaultChanges, QStringList());  // the default printer is left alone
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(QLatin1Char('|')).toStdString();
}
