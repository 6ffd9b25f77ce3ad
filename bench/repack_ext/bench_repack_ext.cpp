// The central dispensing unit's repack screen over a large database: opening it with its
// list shown, each keystroke of the list's two searches, and the print batch of 5,000
// sheets; each figure in turns with its baseline.
#include "rounds.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "repack_ext/frm_vantrel_ext.h"
#include "resources/delivered_tables.h"
#include "resources/factory_layouts.h"
#include "schema_and_helpers/field_widening.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace db = vw::db;
using vw::repack_ext::frmVantrelExt;

namespace {

constexpr int kRecords = 200000;
constexpr int kDrugs = 20000;
constexpr int kRounds = 15;

void makeDatabase(const QString& path) {
    auto d = db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    Vantrel_Module::CreateOwnedObjects(d);
    vw::delivered::writeFactoryLayouts(d);
    vw::delivered::writeFactorySheets(d);
    d.execute(QStringLiteral("INSERT INTO constant (rptname, produce, pack, autocal, hospitalname) "
                             "VALUES ('sticker0.rpt', 730, 180, 1, 'โรงพยาบาล')"));
    d.execute(QStringLiteral("INSERT INTO constant1 (expnum1, expnum2, exptext1, exptext2, exptext3) "
                             "VALUES (2, 1, 'Y', '0001', 'N')"));
    vw::db::Transaction t(d);
    const QString consonants = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟภมยรลวศสหอ");
    d.execute(QStringLiteral("CREATE TEMP TABLE letters (i INTEGER PRIMARY KEY, c TEXT)"));
    for (int i = 0; i < consonants.size(); ++i)
        d.execute(QStringLiteral("INSERT INTO temp.letters VALUES (?, ?)"), {i, QString(consonants[i])});
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                             "SELECT printf('%s%05d', char(65 + x % 26), x), (SELECT c FROM temp.letters WHERE i = (x * 7) % 30) || "
                             "'ายาทดสอบ ' || x, 100, 10, 'เม็ด', 'คำอธิบายยา', 'คำแนะนำ', ' ', '365' FROM c"),
              {kDrugs});
    // Packing dates over three years, creation times over the day, eight notes.
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO vantrelext (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                             "dproduce, dpack, dexp, dusername, dexpand1, text01, text02, text03, text04, text05, text06, "
                             "text07, text08) SELECT p.dcode, printf('%06d', (x * 37) % 240000), p.dname, 10, 100, 'L' || x, 10, "
                             "100, printf('256%d%02d%02d', 6 + x % 3, 1 + x % 12, 1 + x % 28), "
                             "printf('256%d%02d%02d', 6 + (x / 7) % 3, 1 + (x / 3) % 12, 1 + x % 28), '25690105', "
                             "'somchai', 'เม็ด', 'n1', 'n2', 'n3', 'n4', 'n5', 'n6', 'n7', 'n8' "
                             "FROM c JOIN pharm p ON p.rowid = 1 + (x * 7919) % ?"),
              {kRecords, kDrugs});
    t.commit();
    d.close();
}

void show(frmVantrelExt& f) {
    QCoreApplication::processEvents();
    f.DBGrid1->viewport()->repaint();
}

frmVantrelExt* openScreen() {
    auto* f = new frmVantrelExt;
    f->resize(1280, 900);
    f->show();
    f->formActivate();
    show(*f);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vw::forms::applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantrelw.mdb"));
    makeDatabase(path);
    vw::setAppFolder(dir.path());
    Vantrel_Module::SharedDatabase = db::Database::open(path);
    Vantrel_Module::CreateSearchIndexes();
    Vantrel_Module::WidenPrintBatchExtFields(path);

    // Opening, against a bare read of the list's query to its end.
    std::vector<double> open, bare;
    qint64 fetched = 0;
    {
        auto ms = bench::inTurns(kRounds, {{{}, [&] {
                                                frmVantrelExt* f = openScreen();
                                                fetched = f->Data->recordset().rowsFetched();
                                                delete f;
                                            }},
                                           {{}, [&] {
                                                auto rs = Vantrel_Module::SharedDatabase.openRecordset(
                                                    vw::repack_ext::ListSql());
                                                rs.moveLast();
                                            }}});
        open = ms[0];
        bare = ms[1];
    }

    // Keystrokes: a code search narrowing letter by letter, then a name search.
    frmVantrelExt* f = openScreen();
    const QStringList codeKeys = {QStringLiteral("D"), QStringLiteral("D0"), QStringLiteral("D01"),
                                  QStringLiteral("D012"), QStringLiteral("D0122")};
    const QStringList nameKeys = {QStringLiteral("พ"), QStringLiteral("พา"), QStringLiteral("พาย"),
                                  QStringLiteral("พายา")};
    std::vector<double> code, name;
    for (int r = -1; r < kRounds; ++r) {
        for (const QString& k : codeKeys) {
            const double t = bench::timeMs([&] {
                vw::forms::setBoxText(f->sText(2), k);
                show(*f);
            });
            if (r >= 0) code.push_back(t);
        }
        for (const QString& k : nameKeys) {
            const double t = bench::timeMs([&] {
                vw::forms::setBoxText(f->sText(3), k);
                show(*f);
            });
            if (r >= 0) name.push_back(t);
        }
    }

    // The print batch of 5,000 sheets (30,000 packs at six a sheet: 5,001 rows), against the
    // same rows written by one plain statement on the same connection.
    vw::repack::EntryValues v = vw::repack_ext::ClearedValues();
    v["Text(0)"] = QStringLiteral("A00026");
    v["Text(7)"] = QStringLiteral("083000");
    v["Text(1)"] = QStringLiteral("ยาทดสอบ");
    v["Text(4)"] = QStringLiteral("LOT-1");
    v["Text(6)"] = QStringLiteral("29994");
    v["Ed(0)"] = QStringLiteral("01/01/2567");
    for (int i = 11; i <= 18; ++i) v[QStringLiteral("Text(%1)").arg(i)] = QStringLiteral("note");
    vw::sticker_print::PrintSettings settings;
    int rows = 0;
    const auto db = Vantrel_Module::SharedDatabase;
    auto ms = bench::inTurns(kRounds, {{{}, [&] {
                                            rows = vw::repack_ext::BuildPrintBatch(f->renderer, v, settings).rowsWritten;
                                        }},
                                       {{}, [&] {
                                            vw::db::Transaction t(db);
                                            db.execute(QStringLiteral("DELETE FROM printpackext"));
                                            db.execute(QStringLiteral(
                                                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                           "WHERE i < ?) INSERT INTO printpackext (dcode, dtime, dname, "
                                                           "dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, "
                                                           "dexp, dusername, dexpand1, dexpand2, dexpand3, text01, text02, "
                                                           "text03, text04, text05, text06, text07, text08) SELECT 'A00026', "
                                                           "'083000', 'ยาทดสอบ', 0, 0, 'LOT-1', 0, 29994, '25670101', "
                                                           "'________', '________', ' ', ' ', 'คำอธิบายยา', 'คำแนะนำ', "
                                                           "'note', 'note', 'note', 'note', 'note', 'note', 'note', 'note' "
                                                           "FROM n"),
                                                       {rows ? rows : 5000});
                                            t.commit();
                                        }}});
    delete f;

    std::printf("Extended repack screen, %d records and %d drugs (%d rounds)\n", kRecords, kDrugs, kRounds);
    bench::print("open, list shown on its last row", open);
    bench::print("the list's query read to its end (baseline)", bare);
    bench::print("open / bare read, round by round", bench::ratios(open, bare), "x");
    std::printf("  rows fetched to show the opened list: %lld of %d\n", static_cast<long long>(fetched), kRecords);
    bench::print("code search, each keystroke, list shown", code);
    bench::print("name search, each keystroke, list shown", name);
    std::printf("  print batch rows: %d\n", rows);
    bench::print("print batch of 5,000 sheets", ms[0]);
    bench::print("the same rows by one plain statement (baseline)", ms[1]);
    bench::print("batch / baseline, round by round", bench::ratios(ms[0], ms[1]), "x");
    if (sink.count()) std::printf("  messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    return sink.count() == 0 ? 0 : 1;
}
