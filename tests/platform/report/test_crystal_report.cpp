#include "support/pdf_thai.h"
#include "pdf_reader.h"
#include "pdf_tools.h"
#include "report_fixture.h"
#include "platform/core/date_text.h"
#include "platform/core/message_sink.h"
#include "platform/core/steps.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_errors.h"
#include "platform/report/report_preview.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace vw::report;
using namespace vwtest::report;

namespace {

QString factory(const char* name) { return QDir(QStringLiteral(VW_REPORT_TEMPLATES)).filePath(QLatin1String(name)); }

QString bare(const QString& s) { return vwtest::bareThai(s); }

using vwtest::errorOf;

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        dataFile = folder.file(QStringLiteral("vantrelw.mdb"));
        db = makeReportDatabase(dataFile);
    }
    void TearDown() override { db.close(); }

    void useFactory(CrystalReport& r, const char* templ) {
        r.ReportFileName = factory(templ);
        r.DataFiles(0) = dataFile;
        r.Destination = crptToFile;
        r.PrintFileName = folder.file(QStringLiteral("out.pdf"));
    }
    // Runs a factory template to a PDF over the fixture; returns the text of every page.
    QString run(CrystalReport& r, const char* templ) {
        useFactory(r, templ);
        r.Action = 1;
        pages = pdfPageCount(r.PrintFileName);
        return bare(pdfText(r.PrintFileName));
    }

    void batch(const QString& table, const QString& code, const QString& lot, const QString& pack,
               const QString& exp = QStringLiteral("25680101")) {
        Batch b;
        b.code = code;
        b.name = QStringLiteral("ยา ") + code;
        b.lot = lot;
        b.pack = pack;
        b.exp = exp;
        addBatch(db, table, b);
    }

    // The selection and formulas the repack report dialog builds.
    void repackSelection(CrystalReport& r, const QString& first, const QString& last, const char* dateField,
                         const QString& from, const QString& to) {
        const QString f = QStringLiteral("{qvantrel.%1}").arg(QLatin1String(dateField));
        r.SelectionFormula = QStringLiteral("{qvantrel.dcode} >= %1 and {qvantrel.dcode} <= %2 and %3 >= %4 and %3 <= %5")
                                 .arg(formulaTextLiteral(first), formulaTextLiteral(last), f, formulaTextLiteral(from),
                                      formulaTextLiteral(to));
        r.Formulas(0) = formulaAssignment(QStringLiteral("f1"), QStringLiteral("โรงพยาบาลทดสอบ"));
        r.Formulas(1) = formulaAssignment(QStringLiteral("f2"), QStringLiteral("ช่วงวันที่ 01/01/2567 ถึง 31/12/2567"));
    }

    vwtest::TempFolder folder;
    QString dataFile;
    vw::db::Database db;
    int pages = 0;
};

}  // namespace

TEST_F(ReportRun, TheDrugListPrintsEveryDrugWithItsHeading) {
    addDrug(db, QStringLiteral("B002"), QStringLiteral("ยาน้ำแก้ไอผู้ใหญ่"), QStringLiteral("60"), QStringLiteral("5"));
    addDrug(db, QStringLiteral("A001"), QStringLiteral("พาราเซตามอล 500 มก."), QStringLiteral("1000"), QStringLiteral("10"),
            QStringLiteral("เม็ด"), QStringLiteral("แก้ปวด ลดไข้"));
    CrystalReport r;
    // The hospital name holds a quote: it stays inside the value.
    r.Formulas(0) = formulaAssignment(QStringLiteral("f1"), QStringLiteral("โรงพยาบาล 'ส่วนกลาง'"));
    r.Formulas(1) = QStringLiteral("f2 = 'รายงานรายการยา'");
    const QString text = run(r, "pharm01.rpt");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(r.lastPageCount(), 1);
    for (const char* s : {"โรงพยาบาล 'ส่วนกลาง'", "รายงานรายการยา", "พาราเซตามอล 500 มก.", "1,000.00", "ยาน้ำแก้ไอผู้ใหญ่", "60.00",
                          "แก้ปวด ลดไข้", "รวม 2 รายการ", "หน้า 1 / 1"})
        EXPECT_TRUE(text.contains(bare(QString::fromUtf8(s)))) << s;
    // By code: A001 before B002.
    EXPECT_LT(text.indexOf(QStringLiteral("A001")), text.indexOf(QStringLiteral("B002")));
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(text.contains(vw::dateToDmyText(today)));
}

TEST_F(ReportRun, TheRepackReportSelectsByCodeAndDateRange) {
    batch(QStringLiteral("vantrel"), QStringLiteral("A001"), QStringLiteral("LOTA1"), QStringLiteral("25670110"));
    batch(QStringLiteral("vantrel"), QStringLiteral("A001"), QStringLiteral("LOTA2"), QStringLiteral("25670105"));
    batch(QStringLiteral("vantrel"), QStringLiteral("A001"), QStringLiteral("LOTOLD"), QStringLiteral("25661231"));
    batch(QStringLiteral("vantrel"), QStringLiteral("a002"), QStringLiteral("LOTB1"), QStringLiteral("25670301"));
    batch(QStringLiteral("vantrel"), QStringLiteral("O'1"), QStringLiteral("LOTQ1"), QStringLiteral("25670401"));
    batch(QStringLiteral("vantrel"), QStringLiteral("Z9"), QStringLiteral("LOTZ"), QStringLiteral("25670401"));
    CrystalReport r;
    repackSelection(r, QStringLiteral("A001"), QStringLiteral("O'1"), "dpack", QStringLiteral("25670101"), QStringLiteral("25671231"));
    const QString text = run(r, "pack001.rpt");
    EXPECT_EQ(pages, 1);
    for (const char* s : {"โรงพยาบาลทดสอบ", "รายงานการแบ่งบรรจุยา", "ช่วงวันที่ 01/01/2567 ถึง 31/12/2567", "LOTA1", "LOTA2", "LOTB1",
                          "LOTQ1", "ยา O'1", "รวม 2 ครั้ง", "รวมทั้งหมด 4 ครั้ง", "05/01/2567", "01/01/2568"})
        EXPECT_TRUE(text.contains(bare(QString::fromUtf8(s)))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("LOTOLD")));  // packed before the range
    EXPECT_FALSE(text.contains(QStringLiteral("LOTZ")));    // after the last code
    // Grouped by drug, by packing date within it.
    EXPECT_LT(text.indexOf(QStringLiteral("LOTA2")), text.indexOf(QStringLiteral("LOTA1")));
    EXPECT_LT(text.indexOf(QStringLiteral("LOTA1")), text.indexOf(QStringLiteral("LOTB1")));

    // The same control runs again with other ranges: by expiry date now.
    repackSelection(r, QString(), QStringLiteral("zz"), "dexp", QStringLiteral("25680101"), QStringLiteral("25680101"));
    const QString again = run(r, "pack001.rpt");
    EXPECT_TRUE(again.contains(QStringLiteral("LOTOLD")));
    EXPECT_TRUE(again.contains(bare(QStringLiteral("รวมทั้งหมด 6 ครั้ง"))));
}

TEST_F(ReportRun, EmptyDateBoxesSelectNothingAndStillPrint) {
    batch(QStringLiteral("vantrel"), QStringLiteral("A001"), QStringLiteral("LOTA1"), QStringLiteral("25670110"));
    CrystalReport r;
    repackSelection(r, QString(), QString(), "dproduce", QStringLiteral("________"), QStringLiteral("________"));
    const QString text = run(r, "pack001.rpt");
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(text.contains(QStringLiteral("LOTA1")));
    EXPECT_TRUE(text.contains(bare(QStringLiteral("รวมทั้งหมด 0 ครั้ง"))));
}

TEST_F(ReportRun, TheCentralDispensingReportTakesTheSameSelection) {
    batch(QStringLiteral("vantrelext"), QStringLiteral("A001"), QStringLiteral("EXT1"), QStringLiteral("25670110"));
    batch(QStringLiteral("vantrelext"), QStringLiteral("B001"), QStringLiteral("EXT2"), QStringLiteral("25670110"));
    batch(QStringLiteral("vantrel"), QStringLiteral("A001"), QStringLiteral("NORMAL"), QStringLiteral("25670110"));
    CrystalReport r;
    repackSelection(r, QStringLiteral("A001"), QStringLiteral("A999"), "dpack", QStringLiteral("25670101"), QStringLiteral("25671231"));
    const QString text = run(r, "pack101.rpt");
    EXPECT_TRUE(text.contains(bare(QStringLiteral("รายงานการแบ่งบรรจุยา (หน่วยจ่ายกลาง)"))));
    EXPECT_TRUE(text.contains(QStringLiteral("EXT1")));
    EXPECT_FALSE(text.contains(QStringLiteral("EXT2")));
    EXPECT_FALSE(text.contains(QStringLiteral("NORMAL")));
}

TEST_F(ReportRun, ALongRepackReportRunsOverPagesNumberedOfTheirCount) {
    addManyBatches(db, QStringLiteral("vantrel"), 120, 7);
    CrystalReport r;
    repackSelection(r, QString(), QStringLiteral("ZZZZ"), "dpack", QStringLiteral("00000000"), QStringLiteral("99999999"));
    const QString text = run(r, "pack001.rpt");
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pages, r.lastPageCount());
    EXPECT_TRUE(bare(pdfText(r.PrintFileName, pages)).contains(bare(QStringLiteral("หน้า %1 / %1").arg(pages))));
    EXPECT_TRUE(bare(pdfText(r.PrintFileName, 2)).contains(bare(QStringLiteral("หน้า 2 / %1").arg(pages))));
    EXPECT_TRUE(text.contains(bare(QStringLiteral("รวมทั้งหมด 120 ครั้ง"))));
    // Every page repeats the heading.
    EXPECT_TRUE(bare(pdfText(r.PrintFileName, 2)).contains(QStringLiteral("โรงพยาบาลทดสอบ")));
}

TEST_F(ReportRun, StickersFillOneSheetPerBatchRowWithTheCaptionFormulas) {
    Batch b;
    b.code = QStringLiteral("A001");
    b.name = QStringLiteral("พาราเซตามอล 500 มก.");
    b.lot = QStringLiteral("AB1234");
    b.produce = QStringLiteral("25670301");
    b.exp = QStringLiteral("25690301");
    for (int i = 0; i < 3; ++i)
        addPrintRow(db, QStringLiteral("printpack"), b, QStringLiteral("แก้ปวด ลดไข้"), QStringLiteral("ห้ามใช้เกินขนาด"));
    CrystalReport r;
    r.Formulas(0) = formulaAssignment(QStringLiteral("t1"), QStringLiteral("ผลิต"));
    r.Formulas(1) = formulaAssignment(QStringLiteral("t2"), QStringLiteral("หมดอายุ"));
    r.Formulas(2) = formulaAssignment(QStringLiteral("t3"), QStringLiteral("ครั้งที่ผลิต 'Lot'"));
    const QString text = run(r, "sticker0.rpt");
    EXPECT_EQ(pages, 3);
    const QString sheet = bare(pdfText(r.PrintFileName, 1));
    EXPECT_EQ(sheet.count(bare(QStringLiteral("ครั้งที่ผลิต 'Lot' AB1234"))), 6);
    EXPECT_EQ(sheet.count(bare(QStringLiteral("ผลิต 01/03/2567"))), 6);
    EXPECT_EQ(sheet.count(bare(QStringLiteral("หมดอายุ 01/03/2569"))), 6);
    EXPECT_EQ(sheet.count(bare(QStringLiteral("แก้ปวด ลดไข้"))), 6);
    EXPECT_EQ(sheet.count(bare(QStringLiteral("10 เม็ด"))), 6);

    // Formulas that are not passed keep the template's own captions.
    CrystalReport plain;
    const QString own = run(plain, "sticker0.rpt");
    EXPECT_TRUE(own.contains(QStringLiteral("LotNo.AB1234")));
    EXPECT_TRUE(own.contains(bare(QStringLiteral("วันหมดอายุ 01/03/2569"))));
}

// The longest name and lot number the batch holds: every character printed, condensed, and
// every word ends within its 43 mm sticker.
TEST_F(ReportRun, AStickersLongTextsAreCondensedWithinTheirSticker) {
    Batch b;
    b.code = QStringLiteral("A001");
    b.name = QStringLiteral("ยาน้ำแขวนตะกอนอะม็อกซีซิลลินสูตรหนุ่มรู้");
    b.lot = QStringLiteral("LOT-").leftJustified(50, QLatin1Char('8'));
    addPrintRow(db, QStringLiteral("printpack"), b, QStringLiteral("ใช้ภายนอก").leftJustified(50, QLatin1Char('.')),
                QStringLiteral(" "));
    CrystalReport r;
    const QString text = run(r, "sticker0.rpt");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(text.count(bare(b.name)), 6);
    EXPECT_EQ(text.count(b.lot), 6);
    EXPECT_FALSE(text.contains(QChar(0x2026)));  // nothing cut short
    const auto words = vwtest::pdfWords(r.PrintFileName);
    ASSERT_GT(words.size(), 30u);
    for (const auto& w : words) {
        const double right = (std::floor(w.boxMm.left() / 43.0) + 1) * 43.0;
        EXPECT_LE(w.boxMm.right(), right + 0.05) << w.text.toStdString() << " at " << w.boxMm.left();
    }
}

TEST_F(ReportRun, TheCentralDispensingStickersReadTheirOwnBatch) {
    Batch b;
    b.code = QStringLiteral("X001");
    b.name = QStringLiteral("ยาหน่วยจ่ายกลาง");
    b.lot = QStringLiteral("EXTLOT");
    addPrintRow(db, QStringLiteral("printpackext"), b, QStringLiteral("คำอธิบาย"), QStringLiteral(" "));
    CrystalReport r;
    const QString text = run(r, "sticker1.rpt");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(text.count(QStringLiteral("EXTLOT")), 6);
}

TEST_F(ReportRun, AnEmptyBatchStillPrintsOnePage) {
    CrystalReport r;
    run(r, "sticker0.rpt");
    EXPECT_EQ(pages, 1);
}

TEST_F(ReportRun, WithoutADataFileTheReportReadsTheDatabaseBesideIt) {
    addDrug(db, QStringLiteral("A001"), QStringLiteral("ยาข้างรายงาน"));
    QFile::copy(factory("pharm01.rpt"), folder.file(QStringLiteral("pharm01.rpt")));
    CrystalReport r;
    r.ReportFileName = folder.file(QStringLiteral("pharm01.rpt"));
    r.Destination = crptToFile;
    r.PrintFileName = folder.file(QStringLiteral("beside.pdf"));
    r.Action = 1;
    EXPECT_TRUE(bare(pdfText(r.PrintFileName)).contains(bare(QStringLiteral("ยาข้างรายงาน"))));
}

TEST_F(ReportRun, FailuresSayWhatAndWhere) {
    auto templ = [&](const QString& name, const QByteArray& xml) {
        QFile f(folder.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        return f.fileName();
    };
    const QString unknownField = templ(QStringLiteral("bad1.rpt"),
                                       "<report><source name=\"pharm\"/>\n<detail height=\"5\">\n"
                                       "<field name=\"dcolour\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/></detail></report>");
    const QString unknownElement = templ(QStringLiteral("bad2.rpt"), "<report><source name=\"pharm\"/><detail height=\"5\"/><chart/></report>");
    const QString noSource = templ(QStringLiteral("bad3.rpt"), "<report><source name=\"nosuch\"/><detail height=\"5\"/></report>");
    struct Case {
        const char* what;
        std::function<void(CrystalReport&)> set;
        int number;
        const char* says;
    } cases[] = {
        {"missing file", [&](CrystalReport& r) { r.ReportFileName = folder.file(QStringLiteral("pack009.rpt")); }, rpterr::CannotOpenReport, "pack009.rpt"},
        {"a folder", [&](CrystalReport& r) { r.ReportFileName = folder.path() + QStringLiteral("/"); }, rpterr::CannotOpenReport, "ไม่พบไฟล์รายงาน"},
        {"no name", [&](CrystalReport& r) { r.ReportFileName.clear(); }, rpterr::CannotOpenReport, "ไม่ได้ระบุ"},
        {"unknown formula", [&](CrystalReport& r) { r.Formulas(2) = QStringLiteral("f7 = 'x'"); }, rpterr::UnknownFormulaName, "f7"},
        {"bad formula", [&](CrystalReport& r) { r.Formulas(0) = QStringLiteral("f1 = 'x"); }, rpterr::FormulaError, "ตำแหน่ง"},
        {"bad selection", [&](CrystalReport& r) { r.SelectionFormula = QStringLiteral("{pharm.dcode} >= "); }, rpterr::FormulaError, "สูตรเลือกข้อมูล"},
        {"selection field", [&](CrystalReport& r) { r.SelectionFormula = QStringLiteral("{pharm.colour} = 'x'"); }, rpterr::FormulaError, "colour"},
        {"template field", [&](CrystalReport& r) { r.ReportFileName = unknownField; }, rpterr::InvalidTemplate, "bad1.rpt บรรทัด 3): ไม่พบฟิลด์ dcolour"},
        {"template element", [&](CrystalReport& r) { r.ReportFileName = unknownElement; }, rpterr::InvalidTemplate, "<chart>"},
        {"no such table", [&](CrystalReport& r) { r.ReportFileName = noSource; }, rpterr::CannotOpenData, "nosuch"},
        {"no data file", [&](CrystalReport& r) { r.DataFiles(0) = folder.file(QStringLiteral("gone.mdb")); }, rpterr::CannotOpenData, "gone.mdb"},
        {"pdf folder", [&](CrystalReport& r) { r.PrintFileName = folder.file(QStringLiteral("no/such/dir/x.pdf")); }, rpterr::OutputFailed, "x.pdf"},
        {"destination", [&](CrystalReport& r) { r.Destination = 7; }, rpterr::OutputFailed, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CrystalReport r;
        useFactory(r, "pharm01.rpt");
        c.set(r);
        QString d;
        EXPECT_EQ(errorOf([&] { r.Action = 1; }, &d), c.number);
        EXPECT_TRUE(d.contains(QString::fromUtf8(c.says))) << d.toStdString();
    }
    CrystalReport r;
    useFactory(r, "pharm01.rpt");
    EXPECT_EQ(errorOf([&] { r.Action = 2; }), rpterr::OutputFailed);
    EXPECT_EQ(errorOf([&] { r.Formulas(-1) = QString(); }), vw::err::SubscriptOutOfRange);
}

TEST_F(ReportRun, TheStepRuleShowsTheControlsFailureOnce) {
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    CrystalReport r;
    useFactory(r, "pharm01.rpt");
    r.ReportFileName = folder.file(QStringLiteral("pharmX.rpt"));
    EXPECT_FALSE(vw::step([&] { r.Action = 1; }));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts().first().contains(QStringLiteral("pharmX.rpt")));
    EXPECT_TRUE(sink.entries().front().title.isEmpty());
}

TEST_F(ReportRun, ThePrinterIsTheDefaultPrinter) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a default printer is set; nothing is sent to it";
    CrystalReport r;
    useFactory(r, "pharm01.rpt");
    r.Destination = crptToPrinter;
    QString d;
    EXPECT_EQ(errorOf([&] { r.Action = 1; }, &d), rpterr::OutputFailed);
    EXPECT_TRUE(d.contains(QStringLiteral("เครื่องพิมพ์"))) << d.toStdString();
}

TEST_F(ReportRun, TheWindowShowsThePagesAndSavesThemAsPdf) {
    addManyBatches(db, QStringLiteral("vantrel"), 80, 5);
    QWidget owner;
    CrystalReport r(&owner);
    useFactory(r, "pack001.rpt");
    r.Formulas(0) = formulaAssignment(QStringLiteral("f1"), QStringLiteral("โรงพยาบาลทดสอบ"));
    r.Destination = crptToWindow;
    r.Action = 1;
    ReportPreviewWindow* w = r.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &owner);
    const int n = r.lastPageCount();
    ASSERT_GT(n, 1);
    EXPECT_EQ(w->pageCount(), n);
    EXPECT_EQ(w->currentPage(), 1);
    auto trigger = [&](const char* name) {
        auto* a = w->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    auto* label = w->findChild<QLabel*>(QStringLiteral("PageLabel"));
    ASSERT_NE(label, nullptr);
    trigger("NextPage");
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_EQ(label->text().trimmed(), QStringLiteral("หน้า 2 / %1").arg(n));
    trigger("LastPage");
    EXPECT_EQ(w->currentPage(), n);
    trigger("NextPage");
    EXPECT_EQ(w->currentPage(), n);
    trigger("FirstPage");
    trigger("PreviousPage");
    EXPECT_EQ(w->currentPage(), 1);
    const qreal zoom = w->previewWidget()->zoomFactor();
    trigger("ZoomIn");
    EXPECT_GT(w->previewWidget()->zoomFactor(), zoom);
    trigger("FitPage");

    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    sink.scriptFile(folder.file(QStringLiteral("saved")));
    trigger("SavePdf");
    ASSERT_EQ(sink.fileRequests.size(), 1u);
    EXPECT_EQ(sink.fileRequests[0].kind, vw::FileDialogKind::Save);
    EXPECT_EQ(pdfPageCount(folder.file(QStringLiteral("saved.pdf"))), n);
    sink.scriptFile(QString());  // cancelled: nothing written, nothing shown
    trigger("SavePdf");
    EXPECT_EQ(sink.count(), 0);

    EXPECT_FALSE(w->grab().isNull());
    trigger("Close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.window(), nullptr);
}

TEST_F(ReportRun, AFailedRunOpensNoWindow) {
    CrystalReport r;
    useFactory(r, "pharm01.rpt");
    r.Destination = crptToWindow;
    r.SelectionFormula = QStringLiteral("{pharm.dcode} = ");
    EXPECT_NE(errorOf([&] { r.Action = 1; }), 0);
    EXPECT_EQ(r.window(), nullptr);
}

// The window's print button asks the print dialog, which offers the report's own printer
// first; a long run shows the pages sent so far and stops between pages, the pages sent
// until then making the job.
TEST_F(ReportRun, PrintingFromTheWindowShowsItsProgressAndStopsBetweenPages) {
    addManyBatches(db, QStringLiteral("vantrel"), 120, 5);
    QWidget owner;
    CrystalReport r(&owner);
    useFactory(r, "pack001.rpt");
    r.Destination = crptToWindow;
    r.PrinterName = QStringLiteral("Office_Laser");
    r.Action = 1;
    ReportPreviewWindow* w = r.window();
    ASSERT_NE(w, nullptr);
    const int n = r.lastPageCount();
    ASSERT_GE(n, 4);

    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    // Cancelled in the dialog: nothing goes out.
    auto* print = w->findChild<QAction*>(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    print->trigger();
    ASSERT_EQ(sink.printRequests.size(), 1u);
    EXPECT_EQ(sink.printRequests[0].printerName, QStringLiteral("Office_Laser"));
    EXPECT_EQ(sink.printRequests[0].pageCount, n);

    // Every page, one job.
    const QString all = folder.file(QStringLiteral("all.pdf"));
    sink.scriptPrint(QString(), all);
    EXPECT_EQ(w->print(), n);
    EXPECT_EQ(pdfPageCount(all), n);

    // Stopped after the second page: the progress said so, and two pages make the job.
    const QString part = folder.file(QStringLiteral("part.pdf"));
    sink.scriptPrint(QString(), part);
    QStringList shown;
    w->afterPage = [&](int sent) {
        auto* progress = w->findChild<QProgressDialog*>(QStringLiteral("PrintProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        shown << progress->labelText();
        EXPECT_EQ(progress->value(), sent);
        if (sent == 2) {
            // Its stop button, as the user presses it.
            auto* stop = progress->findChild<QPushButton*>();
            ASSERT_NE(stop, nullptr);
            EXPECT_EQ(stop->text(), QStringLiteral("หยุดพิมพ์"));
            stop->click();
        }
    };
    EXPECT_EQ(w->print(), 2);
    EXPECT_EQ(shown, (QStringList{printProgressText(1, n), printProgressText(2, n)}));
    EXPECT_EQ(printProgressText(2, n), QStringLiteral("ส่งไปพิมพ์แล้ว 2 จาก %1 หน้า").arg(n));
    EXPECT_EQ(pdfPageCount(part), 2);
    EXPECT_FALSE(w->printing());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();

    // A printer that is not there is said in Thai and prints nothing.
    w->afterPage = nullptr;
    sink.scriptPrint(QStringLiteral("VW_No_Such_Queue"));
    EXPECT_EQ(w->print(), 0);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ไม่พบเครื่องพิมพ์ VW_No_Such_Queue"))) << sink.texts()[0].toStdString();
    w->close();
}

namespace {

// The dialogs answer as scripted and, as the window manager does when a dialog closes, give
// the activation to the modal dialog that ran the report, below the report window.
class OwnerTakingSink : public vw::RecordingSink {
public:
    explicit OwnerTakingSink(QWidget* owner) : owner_(owner) {}
    QString fileDialog(const vw::FileDialogRequest& r) override {
        takeActivation();
        return vw::RecordingSink::fileDialog(r);
    }
    bool printDialog(vw::PrintDialogRequest& r) override {
        takeActivation();
        return vw::RecordingSink::printDialog(r);
    }

private:
    void takeActivation() {
        (void)QTest::qWaitFor([this] {
            owner_->activateWindow();
            return owner_->isActiveWindow();
        });
    }
    QWidget* owner_;
};

}  // namespace

// The report window run from the modal repack report dialog is in front and active again
// after each dialog it opens (save as PDF, the print dialog, the print run with its
// progress), cancelled or not: it is not left behind the main window, out of reach.
TEST_F(ReportRun, TheWindowIsInFrontAgainAfterEachDialogItOpens) {
    addManyBatches(db, QStringLiteral("vantrel"), 30, 5);
    QWidget main;
    main.resize(800, 600);
    main.show();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CrystalReport r(&dialog);
    useFactory(r, "pack001.rpt");
    r.Destination = crptToWindow;
    r.Action = 1;
    ReportPreviewWindow* w = r.window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }));

    OwnerTakingSink sink(&dialog);
    vw::ScopedMessageSink scope(sink);
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"saved", [&] { sink.scriptFile(folder.file(QStringLiteral("saved.pdf"))); }},
        {"save cancelled", [&] { sink.scriptFile(QString()); }},
        {"printed", [&] { sink.scriptPrint(QString(), folder.file(QStringLiteral("printed.pdf"))); }},
        {"print cancelled", [] {}},
    };
    for (const auto& [what, script] : uses) {
        script();
        const std::string kind = what;
        w->findChild<QAction*>(QLatin1String(kind.rfind("print", 0) == 0 ? "Print" : "SavePdf"))->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 2000)) << what;
        EXPECT_TRUE(w->isVisible()) << what;
    }
    EXPECT_EQ(pdfPageCount(folder.file(QStringLiteral("saved.pdf"))), r.lastPageCount());
    EXPECT_EQ(pdfPageCount(folder.file(QStringLiteral("printed.pdf"))), r.lastPageCount());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    w->close();
}

// The window lies inside the screen, every command of its bar in sight.
TEST_F(ReportRun, TheWindowFitsTheScreenWithEveryCommandInSight) {
    QWidget owner;
    CrystalReport r(&owner);
    useFactory(r, "pharm01.rpt");
    r.Destination = crptToWindow;
    r.Action = 1;
    ReportPreviewWindow* w = r.window();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    const QRect area = w->screen()->availableGeometry();
    EXPECT_LE(w->width(), area.width());
    EXPECT_LE(w->height() + 32, area.height());
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(bar->sizeHint().width(), w->width());
    for (const char* name : {"Print", "SavePdf", "Close"}) {
        auto* a = w->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr);
        QWidget* b = bar->widgetForAction(a);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_LE(b->geometry().right(), bar->width()) << name;
    }
    w->close();
}
