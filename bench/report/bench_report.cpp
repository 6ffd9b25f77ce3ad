// The repack report over 1,000 and over 10,000 qvantrel rows, rendered to PDF through the
// report control; the larger run should cost no more than 12 times the smaller.
#include "bench_util.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_render.h"
#include "platform/report/report_template.h"
#include "report_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double runReport(const QString& folder, int rows, int* pages, qint64* bytes) {
    const QString data = QDir(folder).filePath(QStringLiteral("vantrelw%1.mdb").arg(rows));
    {
        auto db = vwtest::report::makeReportDatabase(data);
        vwtest::report::addManyBatches(db, QStringLiteral("vantrel"), rows, rows / 50);
        db.close();
    }
    vw::report::CrystalReport r;
    r.ReportFileName = QDir(QStringLiteral(VW_REPORT_TEMPLATES)).filePath(QStringLiteral("pack001.rpt"));
    r.DataFiles(0) = data;
    r.SelectionFormula = QStringLiteral("{qvantrel.dcode} >= '' and {qvantrel.dcode} <= 'ZZZZ' and "
                                        "{qvantrel.dpack} >= '25670101' and {qvantrel.dpack} <= '25671231'");
    r.Formulas(0) = vw::report::formulaAssignment(QStringLiteral("f1"), QStringLiteral("โรงพยาบาลทดสอบ"));
    r.Formulas(1) = vw::report::formulaAssignment(QStringLiteral("f2"), QStringLiteral("ช่วงวันที่ 01/01/2567 ถึง 31/12/2567"));
    r.Destination = vw::report::crptToFile;
    r.PrintFileName = QDir(folder).filePath(QStringLiteral("report%1.pdf").arg(rows));
    const double ms = bench::bestMs(3, nullptr, [&] { r.Action = 1; });
    *pages = r.lastPageCount();
    *bytes = QFileInfo(r.PrintFileName).size();

    // Where the time goes: reading the records, laying them out, writing the PDF.
    vw::report::Template t = vw::report::loadTemplate(r.ReportFileName);
    vw::report::ReportData d;
    vw::report::LaidOutReport laid;
    const double read = bench::bestMs(3, nullptr, [&] { d = vw::report::fetchReportData(t, data, r.SelectionFormula); });
    const double layout = bench::bestMs(3, nullptr, [&] { laid = vw::report::layoutReport(t, d, QDate::currentDate()); });
    const double pdf = bench::bestMs(3, nullptr, [&] { vw::report::writePdf(laid, r.PrintFileName); });
    std::printf("  %d rows: read %.0f ms, layout %.0f ms, PDF %.0f ms\n", rows, read, layout, pdf);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int pagesSmall = 0, pagesLarge = 0;
    qint64 bytesSmall = 0, bytesLarge = 0;
    const double small = runReport(dir.path(), 1000, &pagesSmall, &bytesSmall);
    const double large = runReport(dir.path(), 10000, &pagesLarge, &bytesLarge);
    std::printf("repack report, 1,000 rows:  %8.0f ms  (%d pages, %lld KB)\n", small, pagesSmall, bytesSmall / 1024);
    std::printf("repack report, 10,000 rows: %8.0f ms  (%d pages, %lld KB)\n", large, pagesLarge, bytesLarge / 1024);
    std::printf("ratio %.2fx (at most 12x): %s\n", large / small, large <= 12 * small ? "ok" : "TOO SLOW");
    return large <= 12 * small ? 0 : 1;
}
