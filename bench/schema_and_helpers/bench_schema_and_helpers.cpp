// What the shared module costs where users wait: the start-up schema checks, the printer
// column widening of every main-window load, opening the widest table, and a login's
// password check.
#include "rounds.h"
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
    // Puts SharedDatabase on a newly created file at the same path. The handle from createDatabase
    // is closed first, so the later figures go through the one opened here.
    auto fresh = [&] {
        ResetModuleState();
        QFile::remove(path);
        db::createDatabase(path).close();
        SharedDatabase = db::Database::open(path);
    };
    std::printf("Shared module, each figure in turns with its pair\n");
    // The checks on an empty database in turns with the same checks on a complete one.
    const auto checks = bench::inTurns(30, {{fresh, runChecks}, {nullptr, runChecks}});
    // Only the first step has fresh as its setup, which inTurns leaves untimed. The second has
    // none and meets the database the first has just completed in the same round, so the order of
    // the two steps matters.
    bench::print("schema checks, empty database", checks[0]);
    bench::print("schema checks, all objects present", checks[1]);

    {
        // The rows go into the database left by the last round of checks, under zero-padded codes
        // 0000 to 0049. The block ends the recordset's life before the timing begins.
        auto rs = SharedDatabase.openRecordset(QStringLiteral("rpttable"));
        for (int i = 0; i < 50; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("rptcode"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
            rs.update();
        }
    }
    const auto openWide = bench::inTurns(30, {{nullptr, [] {
        for (int i = 0; i < 100; ++i) SharedDatabase.openRecordset(QStringLiteral("rpttable")).close();
    }}});
    // One timing covers 100 opens and closes, so a round of 5 ms is printed as 0.050 ms for each.
    bench::print("open rpttable (221 columns, 50 rows), each", bench::scaled(openWide[0], 1.0 / 100), "ms", "%.3f");

    auto widenAll = [&] {
        for (const QString& p : kPrinters) ChangeFieldSize(path, QStringLiteral("SetPrinter"), p, 100);
    };
    // Fresh also discards the rpttable rows, so this must come after the opening figure. The
    // second step has no setup and finds the columns its partner has just widened.
    const auto widen = bench::inTurns(30, {{[&] {
                                               fresh();
                                               CreateSetPrinterTable();
                                           },
                                           widenAll},
                                          {nullptr, widenAll}});
    bench::print("six printer columns widened, first load", widen[0]);
    bench::print("six printer columns widened, later loads", widen[1]);

    QString stored = HashPassword(QStringLiteral("secret"));
    bool ok = true;
    // The match checks the hash made just before it in the round. After one mismatch ok stays
    // false and the && skips PasswordMatches, so later timings would cover next to nothing; the
    // label then says NO MATCH.
    const auto pw = bench::inTurns(15, {{nullptr, [&] { stored = HashPassword(QStringLiteral("secret")); }},
                                        {nullptr, [&] { ok = ok && PasswordMatches(QStringLiteral("secret"), stored); }}});
    bench::print("HashPassword", pw[0], "ms", "%.1f");
    bench::print(ok ? "PasswordMatches on a hash (match)" : "PasswordMatches on a hash (NO MATCH)", pw[1], "ms", "%.1f");

    if (sink.count() > 0) std::printf("messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    ResetModuleState();
    return 0;
}
