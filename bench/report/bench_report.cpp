// The repack report over 1,000 and over 10,000 qvantrel rows, rendered to PDF through the
// report control, the two sizes in turns; the larger run should cost no more than 12 times
// the smaller, pair by pair.
//
//   bench_report                   the two sizes in turns
//   bench_report repack N          the repack report over N rows to PDF once, in a process of
//                                  its own (for whole runs in turns against another build)
//   bench_report stickers N R      N six-sticker sheets of the sticker report to one PDF, from
//                                  R batch rows a sheet (1: each row fills its sheet, as the
//                                  print command writes them; 6: a row a sticker); the time
//                                  and this process's peak memory, in a process of its own
#include "bench_util.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_render.h"
#include "platform/report/report_template.h"
#include "report_fixture.h"
#include "rounds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// One size of the report: its data file and a report control set up to print it to PDF.
struct Run {
    Run(const QString& folder, int rows) : rows(rows) {
        data = QDir(folder).filePath(QStringLiteral("vantrelw%1.mdb").arg(rows));
        {
            auto db = vwtest::report::makeReportDatabase(data);
            vwtest::report::addManyBatches(db, QStringLiteral("vantrel"), rows, rows / 50);
            db.close();
        }
        r.ReportFileName = QDir(QStringLiteral(VW_REPORT_TEMPLATES)).filePath(QStringLiteral("pack001.rpt"));
        r.DataFiles(0) = data;
        r.SelectionFormula = QStringLiteral("{qvantrel.dcode} >= '' and {qvantrel.dcode} <= 'ZZZZ' and "
                                            "{qvantrel.dpack} >= '25670101' and {qvantrel.dpack} <= '25671231'");
        r.Formulas(0) = vw::report::formulaAssignment(QStringLiteral("f1"), QStringLiteral("โรงพยาบาลทดสอบ"));
        r.Formulas(1) = vw::report::formulaAssignment(QStringLiteral("f2"), QStringLiteral("ช่วงวันที่ 01/01/2567 ถึง 31/12/2567"));
        r.Destination = vw::report::crptToFile;
        r.PrintFileName = QDir(folder).filePath(QStringLiteral("report%1.pdf").arg(rows));
        t = vw::report::loadTemplate(r.ReportFileName);
    }
    void print() { r.Action = 1; }
    // Where the time goes: reading the records, laying them out, writing the PDF.
    void read() { d = vw::report::fetchReportData(t, data, r.SelectionFormula); }
    void layout() { laid = vw::report::layoutReport(t, d, QDate::currentDate()); }
    void pdf() { vw::report::writePdf(laid, r.PrintFileName); }

    int rows;
    QString data;
    vw::report::CrystalReport r;
    vw::report::Template t;
    vw::report::ReportData d;
    vw::report::LaidOutReport laid;
};

using bench::peakKb;

// The sticker report of print method 1 over sheets x rows print-batch rows, each row a lot
// of its own. With one row a sheet the factory template prints each row six times; with six,
// the same template prints each row once.
int runStickers(const QString& folder, int sheets, int rowsPerSheet) {
    const QString data = QDir(folder).filePath(QStringLiteral("vantrelw.mdb"));
    {
        auto db = vwtest::report::makeReportDatabase(data);
        const int rows = sheets * rowsPerSheet;
        db.execute(
            QStringLiteral("INSERT INTO printpack (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                           "dproduce, dpack, dexp, dusername, dexpand1, dexpand2, dexpand3, id) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                           "SELECT 'PARA500', '093000', 'พาราเซตามอล 500 มก.', 1, 1000, 'L' || (6700000 + i), 10, ?1, "
                           "'25670101', '25670115', '25690101', 'somchai', 'เม็ด', 'แก้ปวด ลดไข้', "
                           "'รับประทานหลังอาหาร', 1 FROM n"),
            {rows});
        db.close();
    }
    QFile in(QStringLiteral(VW_REPORT_TEMPLATES "/sticker0.rpt"));
    in.open(QIODevice::ReadOnly);
    QByteArray xml = in.readAll();
    if (rowsPerSheet > 1) xml.replace("copies=\"6\"", "copies=\"1\"");
    QFile out(QDir(folder).filePath(QStringLiteral("sticker0.rpt")));
    out.open(QIODevice::WriteOnly);
    out.write(xml);
    out.close();

    vw::report::CrystalReport r;
    r.ReportFileName = out.fileName();
    r.DataFiles(0) = data;
    r.Destination = vw::report::crptToFile;
    r.PrintFileName = QDir(folder).filePath(QStringLiteral("stickers.pdf"));
    const double ms = bench::timeMs([&] { r.Action = 1; });
    std::printf("sticker report, %d sheets of %d batch rows each: %d pages, %.0f ms, %.0f sheets/s, peak %ld KB\n",
                sheets, rowsPerSheet, r.lastPageCount(), ms, sheets * 1000.0 / ms, peakKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (app.arguments().value(1) == QLatin1String("stickers"))
        return runStickers(dir.path(), app.arguments().value(2, QStringLiteral("5000")).toInt(),
                           app.arguments().value(3, QStringLiteral("1")).toInt());
    if (app.arguments().value(1) == QLatin1String("repack")) {
        Run one(dir.path(), app.arguments().value(2, QStringLiteral("10000")).toInt());
        const double ms = bench::timeMs([&] { one.print(); });
        std::printf("repack report, %d rows: %d pages, %.0f ms\n", one.rows, one.r.lastPageCount(), ms);
        return 0;
    }
    Run small(dir.path(), 1000), large(dir.path(), 10000);

    const auto whole = bench::inTurns(11, {{nullptr, [&] { large.print(); }}, {nullptr, [&] { small.print(); }}});
    const auto ratio = bench::ratios(whole[0], whole[1]);
    const auto parts = bench::inTurns(5, {{nullptr, [&] { small.read(); }},
                                          {nullptr, [&] { small.layout(); }},
                                          {nullptr, [&] { small.pdf(); }},
                                          {nullptr, [&] { large.read(); }},
                                          {nullptr, [&] { large.layout(); }},
                                          {nullptr, [&] { large.pdf(); }}});

    std::printf("Repack report to PDF, 1,000 and 10,000 rows in turns\n");
    std::printf("  1,000 rows: %d pages, %lld KB; 10,000 rows: %d pages, %lld KB\n", small.r.lastPageCount(),
                QFileInfo(small.r.PrintFileName).size() / 1024, large.r.lastPageCount(),
                QFileInfo(large.r.PrintFileName).size() / 1024);
    bench::print("1,000 rows", whole[1], "ms", "%.0f");
    bench::print("10,000 rows", whole[0], "ms", "%.0f");
    bench::print("10,000 / 1,000, pair by pair (at most 12)", ratio, "", "%.2f");
    const char* names[] = {"1,000 rows: read", "1,000 rows: layout", "1,000 rows: PDF",
                           "10,000 rows: read", "10,000 rows: layout", "10,000 rows: PDF"};
    for (size_t i = 0; i < parts.size(); ++i) bench::print(names[i], parts[i], "ms", "%.0f");
    const bool ok = bench::spreadOf(ratio).median <= 12;
    std::printf("  %s\n", ok ? "ok" : "TOO SLOW");
    return ok ? 0 : 1;
}
