// The repack screen over a large database: opening it with its list shown, and each
// keystroke of the list's two searches; with the search indexes, and without them in turn.
#include "bench_util.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "repack/frm_vantrel.h"
#include "resources/delivered_tables.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace db = vw::db;
using vw::repack::frmVantrel;

namespace {

constexpr int kRecords = 200000;
constexpr int kDrugs = 20000;
constexpr int kRuns = 15;

// Drug names begin with one of 30 Thai consonants, as a pharmacy's list spreads over them.
void makeDatabase(const QString& path) {
    auto d = db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    Vantrel_Module::CreateOwnedObjects(d);
    d.execute(QStringLiteral("INSERT INTO constant (rptname, produce, pack, autocal, hospitalname) "
                             "VALUES ('sticker0.rpt', 730, 180, 1, 'โรงพยาบาล')"));
    d.execute(QStringLiteral("INSERT INTO constant1 (expnum1, expnum2, exptext2) VALUES (1, 0, '0001')"));
    vw::db::Transaction t(d);
    const QString consonants = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟภมยรลวศสหอ");
    d.execute(QStringLiteral("CREATE TEMP TABLE letters (i INTEGER PRIMARY KEY, c TEXT)"));
    for (int i = 0; i < consonants.size(); ++i)
        d.execute(QStringLiteral("INSERT INTO temp.letters VALUES (?, ?)"), {i, QString(consonants[i])});
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                             "SELECT printf('%s%05d', char(65 + x % 26), x), (SELECT c FROM temp.letters WHERE i = (x * 7) % 30) || "
                             "'ายาทดสอบ ' || x, 100, 10, 'เม็ด', ' ', ' ', ' ', '365' FROM c"),
              {kDrugs});
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                             "dproduce, dpack, dexp, dusername, dexpand1, dexpand2) "
                             "SELECT p.dcode, '083000', p.dname, 10, 100, 'L' || x, 10, 100, '25680101', '25680105', "
                             "'25690105', 'somchai', 'เม็ด', '365' FROM c JOIN pharm p ON p.rowid = 1 + (x * 7919) % ?"),
              {kRecords, kDrugs});
    t.commit();
    d.close();
}

struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double at(double q) const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[static_cast<size_t>(q * (s.size() - 1) + 0.5)];
    }
};

void print(const char* what, const Figures& f) {
    std::printf("  %-46s min %7.1f  median %7.1f  max %7.1f ms\n", what, f.at(0), f.at(0.5), f.at(1));
}

void show(frmVantrel& f) {
    QCoreApplication::processEvents();
    f.DBGrid1->viewport()->repaint();
}

frmVantrel* openScreen() {
    auto* f = new frmVantrel;
    f->resize(1280, 900);
    f->show();
    f->formActivate();
    show(*f);
    return f;
}

void setIndexes(const QString& path, bool on) {
    auto d = db::Database::open(path);
    if (on) {
        Vantrel_Module::EnsureSearchIndexes(d);
    } else {
        for (const char* name : {"vantrel_dcode", "vantrel_dname", "vantrel_id"})
            d.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(name)));
    }
    d.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vw::forms::applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);
    // --prepare DIR [--no-indexes]: the database alone, for whole-process runs;
    // --once DIR: open the screen on it and type both searches once.
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--prepare")) {
        QDir().mkpath(args[2]);
        const QString p = QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb"));
        QFile::remove(p);
        makeDatabase(p);
        setIndexes(p, !args.contains(QStringLiteral("--no-indexes")));
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--once")) {
        vw::setAppFolder(args[2]);
        Vantrel_Module::SharedDatabase = db::Database::open(QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb")));
        frmVantrel* f = openScreen();
        for (const QString& k : {QStringLiteral("D"), QStringLiteral("D01"), QStringLiteral("D0123")}) {
            vw::forms::setBoxText(f->sText(2), k);
            show(*f);
        }
        for (const QString& k : {QStringLiteral("พ"), QStringLiteral("พายา")}) {
            vw::forms::setBoxText(f->sText(3), k);
            show(*f);
        }
        delete f;
        return sink.count() == 0 ? 0 : 1;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantrelw.mdb"));
    makeDatabase(path);
    vw::setAppFolder(dir.path());

    // Codes begin with one of 26 letters; one keystroke more after the last narrows to a few.
    const QStringList codeKeys = {QStringLiteral("D"), QStringLiteral("D0"), QStringLiteral("D01"),
                                  QStringLiteral("D012"), QStringLiteral("D0122")};
    const QStringList nameKeys = {QStringLiteral("พ"), QStringLiteral("พา"), QStringLiteral("พาย"),
                                  QStringLiteral("พายา")};
    std::map<bool, Figures> open, code, name, every;
    qint64 fetched = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (bool indexed : {true, false}) {
            setIndexes(path, indexed);
            Vantrel_Module::SharedDatabase = db::Database::open(path);
            frmVantrel* f = nullptr;
            open[indexed].add(bench::timeMs([&] { f = openScreen(); }));
            if (indexed) fetched = f->Data->recordset().rowsFetched();
            for (const QString& k : codeKeys)
                code[indexed].add(bench::timeMs([&] {
                    vw::forms::setBoxText(f->sText(2), k);
                    show(*f);
                }));
            for (const QString& k : nameKeys)
                name[indexed].add(bench::timeMs([&] {
                    vw::forms::setBoxText(f->sText(3), k);
                    show(*f);
                }));
            delete f;
            Vantrel_Module::SharedDatabase.close();
            Vantrel_Module::SharedDatabase = db::Database();
        }
    }
    // The worst keystroke: a prefix that every record's name begins with.
    {
        auto d = db::Database::open(path);
        d.execute(QStringLiteral("UPDATE vantrel SET dname = 'ยา' || dname"));
        d.close();
    }
    for (int run = 0; run < 5; ++run)
        for (bool indexed : {true, false}) {
            setIndexes(path, indexed);
            Vantrel_Module::SharedDatabase = db::Database::open(path);
            frmVantrel* f = openScreen();
            every[indexed].add(bench::timeMs([&] {
                vw::forms::setBoxText(f->sText(3), QStringLiteral("ย"));
                show(*f);
            }));
            delete f;
            Vantrel_Module::SharedDatabase.close();
            Vantrel_Module::SharedDatabase = db::Database();
        }
    std::printf("Repack screen, %d records and %d drugs (%d runs, with the list's indexes / without, in turns)\n",
                kRecords, kDrugs, kRuns);
    print("open, list shown (indexes)", open[true]);
    print("open, list shown (no list indexes)", open[false]);
    print("code search, each keystroke (indexes)", code[true]);
    print("code search, each keystroke (no list indexes)", code[false]);
    print("name search, each keystroke (indexes)", name[true]);
    print("name search, each keystroke (no list indexes)", name[false]);
    print("a prefix every record matches (indexes)", every[true]);
    print("a prefix every record matches (no list indexes)", every[false]);
    std::printf("  rows fetched to show the opened list: %lld of %d\n", static_cast<long long>(fetched), kRecords);
    if (sink.count()) std::printf("  messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    return sink.count() == 0 ? 0 : 1;
}
