// What the shared module costs where users wait: the start-up schema checks, the printer
// column widening of every main-window load, opening the widest table, and a login's
// password check.
#include "bench_util.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/passwords.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace Vantrel_Module;
namespace db = vw::db;

namespace {

void runChecks() { RunSchemaChecks(); }

const QStringList kPrinters{"Printer", "Printer1", "Printer2", "Printer3", "Printer4", "Printer5"};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("vantrelw.mdb"));
    const int runs = 20;

    auto fresh = [&] {
        ResetModuleState();
        QFile::remove(path);
        db::createDatabase(path).close();
        SharedDatabase = db::Database::open(path);
    };
    const double create = bench::bestMs(runs, fresh, runChecks);
    const double present = bench::bestMs(runs, nullptr, runChecks);
    std::printf("schema checks: empty database %.2f ms, all objects present %.2f ms\n", create, present);

    {
        auto rs = SharedDatabase.openRecordset(QStringLiteral("rpttable"));
        for (int i = 0; i < 50; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("rptcode"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
            rs.update();
        }
    }
    const double openWide = bench::bestMs(runs, nullptr, [] {
        for (int i = 0; i < 100; ++i) SharedDatabase.openRecordset(QStringLiteral("rpttable")).close();
    });
    std::printf("open rpttable (221 columns, 50 rows): %.3f ms each\n", openWide / 100);

    const double widenFirst = bench::bestMs(
        runs,
        [&] {
            fresh();
            CreateSetPrinterTable();
        },
        [&] {
            for (const QString& p : kPrinters) ChangeFieldSize(path, QStringLiteral("SetPrinter"), p, 100);
        });
    const double widenAgain = bench::bestMs(runs, nullptr, [&] {
        for (const QString& p : kPrinters) ChangeFieldSize(path, QStringLiteral("SetPrinter"), p, 100);
    });
    std::printf("six printer columns widened: first load %.2f ms, later loads %.2f ms\n", widenFirst, widenAgain);

    QString stored;
    const double hash = bench::bestMs(5, nullptr, [&] { stored = HashPassword(QStringLiteral("secret")); });
    bool ok = false;
    const double verify = bench::bestMs(5, nullptr, [&] { ok = PasswordMatches(QStringLiteral("secret"), stored); });
    std::printf("HashPassword %.1f ms, PasswordMatches on a hash %.1f ms (%s)\n", hash, verify, ok ? "match" : "NO MATCH");

    if (sink.count() > 0) std::printf("messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    ResetModuleState();
    return 0;
}
