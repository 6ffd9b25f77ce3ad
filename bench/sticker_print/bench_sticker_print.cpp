// Sticker printing: the print batch against the C API; 100 and 1,000 sheets of six
// stickers to PDF by each print method (time and peak memory, each in a process of its own),
// print method 2 against the same texts drawn straight into one PDF; the first sheet's delay
// in the preview and to the printer.
//
//   bench_sticker_print                 everything, in turns
//   bench_sticker_print batch           the print batch of 5,000 sheets against the C API
//   bench_sticker_print method1 N       N sheets through the sticker report to one PDF
//   bench_sticker_print method2 N [C]   N sheets through the print panel, one PDF job per sheet,
//                                       of sticker code C: 0001 (the delivered six-sticker
//                                       layout, the default) or BENCH (a ten-item layout)
//   bench_sticker_print draw N [C]      the texts of one such sheet drawn N times into one PDF,
//                                       a page each, straight through QPainter
//   bench_sticker_print first N [C]     the first sheet of an N-sheet run, preview and printer
#include "bench_util.h"
#include "rounds.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/forms/preview_box.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/recording_printer.h"
#include "platform/report/crystal_report.h"
#include "resources/delivered_tables.h"
#include "resources/factory_layouts.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"
#include "sticker_print/print_command.h"
#include "sticker_print/print_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <string>

using namespace vw::sticker_print;
using vw::db::Database;

namespace {

// A database with everything the print road reads, a ten-item six-sticker layout "BENCH"
// and a repack record of enough packs for `sheets` sheets.
qint32 makeDatabase(const QString& folder, int sheets) {
    const QString path = QDir(folder).filePath(QStringLiteral("vantrelw.mdb"));
    QFile::remove(path);
    Database d = vw::db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    Vantrel_Module::CreateOwnedObjects(d);
    vw::delivered::writeFactoryLayouts(d);
    d.execute(QStringLiteral("INSERT INTO constant (rptname) VALUES ('sticker0.rpt')"));
    d.execute(QStringLiteral("INSERT INTO Constant1 (ExpText1, ExpText2, ExpText3, ExpNum1, ExpNum2, ExpNum3) "
                             "VALUES ('Y', 'BENCH', 'N', 2, 0, 80)"));
    d.execute(QStringLiteral("INSERT INTO editrpt (data3, data5, data6, use) VALUES ('วันผลิต', 'วันหมดอายุ', 'Lot No.', -1)"));
    d.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, ddesc, dsuggest) VALUES ('PARA500', 'Paracetamol', "
                             "'แก้ปวด ลดไข้', 'รับประทานหลังอาหาร')"));
    {
        auto rs = d.openRecordset(QStringLiteral("rpttable"));
        rs.addNew();
        rs.setValue(QStringLiteral("rptcode"), QStringLiteral("BENCH"));
        const struct {
            const char* source;
            int kind, format, left, top;
        } items[] = {{"dname", 1, 1, 1, 0},   {"Lot", 2, 1, 1, 4},     {"dlotno", 1, 1, 8, 4},
                     {"dvantrel", 1, 2, 28, 4}, {"dexpand1", 1, 1, 34, 4}, {"ผลิต", 2, 1, 1, 8},
                     {"dproduce", 1, 3, 8, 8},  {"หมดอายุ", 2, 1, 22, 8}, {"dexp", 1, 9, 30, 8},
                     {"dexpand2", 1, 1, 1, 12}};
        for (int n = 1; n <= 20; ++n) {
            auto put = [&](const char* suffix, const QVariant& v) {
                rs.setValue(QStringLiteral("F%1%2").arg(n).arg(QLatin1String(suffix)), v);
            };
            put("_USE", n <= 10 ? 1 : 0);
            if (n > 10) continue;
            const auto& it = items[n - 1];
            put("", QString::fromUtf8(it.source));
            put("_TYPE", it.kind);
            put("_FIELDTYPE", it.format);
            put("_LEFT", it.left);
            put("_TOP", it.top);
            put("_WIDTH", 20);
            put("_LENGTH", 4);
            put("_FONT", QStringLiteral("MS Sans Serif"));
            put("_FONTSIZE", n == 1 ? 9 : 7);
            put("_FONTTYPE", n == 1 ? QStringLiteral("1000") : QStringLiteral("0000"));
        }
        rs.update();
    }
    vw::delivered::writeFactorySheets(d);
    d.execute(QStringLiteral("INSERT INTO rptgabtable (RptCode, F00) VALUES ('BENCH', 3)"));
    // (packs / 6 + 1) rounded gives the sheets: packs = 6 (sheets - 1).
    d.execute(QStringLiteral("INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                             "dproduce, dpack, dexp, dusername, dexpand1, dexpand2) VALUES ('PARA500', '093000', "
                             "'พาราเซตามอล 500 มก.', 1, 1000, 'L6701A', 10, ?, '25670101', '25670115', '25690101', 'somchai', "
                             "'เม็ด', '180')"),
              {6.0 * (sheets - 1)});
    const qint32 id = d.scalar(QStringLiteral("SELECT max(id) FROM vantrel")).toInt();
    d.close();
    vw::setAppFolder(folder);
    Vantrel_Module::SharedDatabase = Database::open(path);
    return id;
}

// The same print batch through SQLite's C API on the same connection (and so the same journal
// and sync settings), the way the print command builds it: the repack record and its drug
// read, the batch emptied, the first row written from them and copied for the other sheets,
// in one transaction. The values go from the engine to the engine: no Qt type in between.
void cApiBatch(sqlite3* db, qint32 recordId, int rows) {
    // b(x): Null and the empty text as one blank, as the batch stores them.
    sqlite3_create_function(
        db, "b", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* c, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_bytes(v[0]) == 0)
                sqlite3_result_text(c, " ", 1, SQLITE_STATIC);
            else
                sqlite3_result_value(c, v[0]);
        },
        nullptr, nullptr);
    sqlite3_exec(db, "BEGIN; DELETE FROM printpack;", nullptr, nullptr, nullptr);
    sqlite3_stmt *record = nullptr, *drug = nullptr, *first = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT dcode, dtime, b(dname), dunit1, dunit2, b(dlotno), dvantrel, dvantrelok, dproduce, "
                       "dpack, dexp, b(dusername), b(dexpand1), b(dexpand4), b(dexpand5), b(dexpand6), b(dexpand7), "
                       "b(dexpand8), b(dexpand9), id FROM vantrel WHERE id = ?",
                       -1, &record, nullptr);
    sqlite3_bind_int(record, 1, recordId);
    sqlite3_step(record);
    sqlite3_prepare_v2(db, "SELECT b(ddesc), b(dsuggest) FROM pharm WHERE dcode = ?", -1, &drug, nullptr);
    sqlite3_bind_value(drug, 1, sqlite3_column_value(record, 0));
    sqlite3_step(drug);
    constexpr const char* kColumns = "dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, "
                                     "dexp, dusername, dexpand1, dexpand2, dexpand3, dexpand4, dexpand5, dexpand6, "
                                     "dexpand7, dexpand8, dexpand9, id";
    const std::string insert = std::string("INSERT INTO printpack (") + kColumns +
                               ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_prepare_v2(db, insert.c_str(), -1, &first, nullptr);
    for (int c = 0; c < 13; ++c) sqlite3_bind_value(first, c + 1, sqlite3_column_value(record, c));
    sqlite3_bind_value(first, 14, sqlite3_column_value(drug, 0));
    sqlite3_bind_value(first, 15, sqlite3_column_value(drug, 1));
    for (int c = 13; c < 20; ++c) sqlite3_bind_value(first, c + 3, sqlite3_column_value(record, c));
    sqlite3_step(first);
    sqlite3_finalize(first);
    sqlite3_finalize(drug);
    sqlite3_finalize(record);
    const std::string copies = "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               std::to_string(rows) + ") INSERT INTO printpack (" + kColumns + ") SELECT " + kColumns +
                               " FROM printpack, n";
    sqlite3_exec(db, copies.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
}

struct Screen {
    explicit Screen(const QString& code = QStringLiteral("BENCH"), Host h = Host::Repack) : state(h) {
        window.resize(900, 600);
        preview = new vw::forms::PreviewBox(&window);
        state.preview = preview;
        state.rsConstant1 = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("Constant1"));
        state.stickerCode = code;
        panel = new PrintPanel(state, &window);
        panel->setCodes(
            {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003"), QStringLiteral("BENCH")});
        panel->codeList()->setCurrentText(code);
    }
    QWidget window;
    RendererState state;
    vw::forms::PreviewBox* preview;
    PrintPanel* panel;
};

using bench::peakKb;

int runBatch(const QString& folder) {
    const int sheets = 5000;
    const qint32 id = makeDatabase(folder, sheets);
    Screen screen;
    const PrintSettings settings = ReadPrintSettings(Vantrel_Module::SharedDatabase);
    sqlite3* handle = Vantrel_Module::SharedDatabase.handle();
    int rows = 0;
    const auto ms = bench::inTurns(15, {{nullptr, [&] { rows = BuildPrintBatch(screen.state, id, settings).rowsWritten; }},
                                        {nullptr, [&] { cApiBatch(handle, id, rows); }}});
    std::printf("print batch of %d sheets against the same batch through the C API, in turns\n", rows);
    bench::print("print batch", ms[0]);
    bench::print("C API", ms[1]);
    bench::print("print batch / C API, pair by pair", bench::ratios(ms[0], ms[1]), "x");
    return 0;
}

// Sheets through one method; prints the time and this process's peak memory.
int runMethod(const QString& folder, int method, int sheets, const QString& code) {
    const qint32 id = makeDatabase(folder, sheets);
    vw::printing::installFontSubstitutions();
    Screen screen(code);
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    RunPrintCommand(screen.state, screen.panel, nullptr, id, std::nullopt);
    double ms = 0;
    if (method == 1) {
        QFile::copy(QStringLiteral(VW_REPORT_TEMPLATES "/sticker0.rpt"), QDir(folder).filePath(QStringLiteral("sticker0.rpt")));
        vw::report::CrystalReport report;
        report.PrintFileName = QDir(folder).filePath(QStringLiteral("method1.pdf"));
        const PrintSettings settings = ReadPrintSettings(Vantrel_Module::SharedDatabase);
        ms = bench::timeMs(
            [&] { RunStickerReport(report, settings, QStringLiteral("printpack"), vw::report::crptToFile); });
    } else {
        vw::printing::PdfPrinterObject pdf(QDir(folder).filePath(QStringLiteral("sheet%1.pdf")));
        screen.panel->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
        screen.panel->countBox()->setText(QString::number(sheets));
        ms = bench::timeMs([&] { screen.panel->Command_Click(0); });
        if (screen.panel->lastRun().printed != sheets) std::printf("printed %d only\n", screen.panel->lastRun().printed);
    }
    if (sink.count()) std::printf("messages: %s\n", qPrintable(sink.texts().join(QLatin1Char('|'))));
    std::printf("method %d, %d sheets: %.0f ms, %.0f sheets/s, peak %ld KB\n", method, sheets, ms, sheets * 1000.0 / ms,
                peakKb());
    return 0;
}

// The texts of one sheet of the code as print method 2 draws them, drawn `sheets` times into
// one PDF, a page a sheet, with the page, resolution, fonts and places the printer object
// uses: what drawing them costs without the print road around it.
int runDraw(const QString& folder, int sheets, const QString& code) {
    const qint32 id = makeDatabase(folder, sheets);
    vw::printing::installFontSubstitutions();
    Screen screen(code);
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    RunPrintCommand(screen.state, screen.panel, nullptr, id, std::nullopt);
    vw::printing::RecordingPrinterObject recorder;
    screen.panel->setPrinter([&]() -> vw::printing::PrinterObject& { return recorder; });
    screen.panel->countBox()->setText(QStringLiteral("1"));
    screen.panel->Command_Click(0);
    struct Drawn {
        QFont font;
        QPointF at;  // the baseline's start, in device pixels
        bool transparent;
        QString text;
    };
    QPrinter printer(QPrinter::HighResolution);
    const double dotsPerMm = printer.resolution() / 25.4;
    std::vector<Drawn> sheet;
    for (const auto& t : recorder.textsOf(0))
        if (!t.text.isEmpty())
            sheet.push_back({vw::printing::toQFont(t.font),
                             QPointF(t.xMm * dotsPerMm, (t.yMm + vw::printing::ascentMm(t.font)) * dotsPerMm),
                             t.transparent, t.text});
    const double ms = bench::timeMs([&] {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("drawn.pdf")));
        printer.setPageLayout(vw::printing::defaultPageLayout());
        printer.setFullPage(true);
        QPainter p(&printer);
        p.setPen(Qt::black);
        p.setBackground(Qt::white);
        for (int i = 0; i < sheets; ++i) {
            if (i > 0) printer.newPage();
            for (const Drawn& d : sheet) {
                p.setFont(d.font);
                p.setBackgroundMode(d.transparent ? Qt::TransparentMode : Qt::OpaqueMode);
                p.drawText(d.at, d.text);
            }
        }
    });
    if (sink.count()) std::printf("messages: %s\n", qPrintable(sink.texts().join(QLatin1Char('|'))));
    std::printf("drawn straight, %d sheets of %zu texts: %.0f ms, %.0f sheets/s, peak %ld KB\n", sheets, sheet.size(),
                ms, sheets * 1000.0 / ms, peakKb());
    return 0;
}

int runFirst(const QString& folder, int sheets, const QString& code) {
    const qint32 id = makeDatabase(folder, sheets);
    vw::printing::installFontSubstitutions();
    Screen screen(code);
    screen.window.show();
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    // Preview: from the button to the first sheet drawn in the preview, batch included.
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("UPDATE Constant1 SET ExpText1 = 'N'"));
    const double preview = bench::bestMs(3, nullptr, [&] {
        RunPrintCommand(screen.state, screen.panel, nullptr, id, std::nullopt);
        QApplication::processEvents();
    });
    // Printer: from the print button to the end of the first sheet's job.
    vw::printing::PdfPrinterObject pdf(QDir(folder).filePath(QStringLiteral("first%1.pdf")));
    screen.panel->setPrinter([&]() -> vw::printing::PrinterObject& { return pdf; });
    double first = 0;
    std::chrono::steady_clock::time_point start;
    screen.panel->afterSheet = [&](int i) {
        if (i != 1) return;
        first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        screen.panel->cancelButton()->click();  // a long run can be stopped between sheets
    };
    screen.panel->countBox()->setText(QString::number(sheets));
    start = std::chrono::steady_clock::now();
    screen.panel->Command_Click(0);
    std::printf("%d sheets: preview shown after %.1f ms; first sheet sent after %.1f ms; cancelled after %d\n", sheets,
                preview, first, screen.panel->lastRun().printed);
    return 0;
}

// Each figure in a process of its own, so that its peak memory is its own.
int runAll(const QString& self) {
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(self, args);
        p.waitForFinished(-1);
    };
    run({QStringLiteral("batch")});
    for (const char* method : {"method1", "method2", "draw"})
        for (const char* n : {"100", "1000"}) run({QString::fromLatin1(method), QString::fromLatin1(n)});
    run({QStringLiteral("method2"), QStringLiteral("1000"), QStringLiteral("BENCH")});
    run({QStringLiteral("first"), QStringLiteral("1000")});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const int n = args.value(2, QStringLiteral("1000")).toInt();
    const QString code = args.value(3, QStringLiteral("0001"));
    if (mode == QLatin1String("batch")) return runBatch(dir.path());
    if (mode == QLatin1String("method1")) return runMethod(dir.path(), 1, n, code);
    if (mode == QLatin1String("method2")) return runMethod(dir.path(), 2, n, code);
    if (mode == QLatin1String("draw")) return runDraw(dir.path(), n, code);
    if (mode == QLatin1String("first")) return runFirst(dir.path(), n, code);
    return runAll(app.applicationFilePath());
}
