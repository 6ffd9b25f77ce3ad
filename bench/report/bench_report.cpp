// The repack report over 1,000 and over 10,000 qvantrel rows, rendered to PDF through the
// report control, the two sizes in turns; the larger run should cost no more than 12 times
// the smaller, pair by pair.
#include "platform/report/crystal_report.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_render.h"
#include "platform/report/report_template.h"
#include "report_fixture.h"
#include "rounds.h"

#include <QApplication>
#include <QDir>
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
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
