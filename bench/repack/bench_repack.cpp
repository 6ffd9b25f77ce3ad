// The repack screen over a large database: opening it with its list shown, each keystroke of
// the list's two searches, and a keystroke whose prefix two thirds of the records share. Each
// in turns with the same list's reads through the data control and through SQLite's C API.
#include "repack_screen.h"
#include "steady.h"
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
#include <QHeaderView>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace db = vw::db;
using vw::repack::frmVantrel;

namespace {

// Each drug gets exactly ten of these records, as the insert into vantrel below spreads them.
constexpr int kRecords = 200000;
constexpr int kDrugs = 20000;
constexpr int kRounds = 15;

// Drug names begin with one of 30 Thai consonants, as a pharmacy's list spreads over them.
void makeDatabase(const QString& path) {
    // The tables must exist before the inserts, and the drugs go in before the records, which take
    // their code and name from pharm. The connection is closed at the end, so callers open the
    // file again for their own use.
    auto d = db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    Vantrel_Module::CreateOwnedObjects(d);
    d.execute(QStringLiteral("INSERT INTO constant (rptname, produce, pack, autocal, hospitalname) "
                             "VALUES ('sticker0.rpt', 730, 180, 1, 'โรงพยาบาล')"));
    d.execute(QStringLiteral("INSERT INTO constant1 (expnum1, expnum2, exptext2) VALUES (1, 0, '0001')"));
    // One transaction around the bulk rows spares SQLite a commit for each statement. It has to be
    // committed before the connection closes.
    vw::db::Transaction t(d);
    const QString consonants = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟภมยรลวศสหอ");
    d.execute(QStringLiteral("CREATE TEMP TABLE letters (i INTEGER PRIMARY KEY, c TEXT)"));
    // The string holds 30 letters, numbered 0 to 29 to fit the % 30 below. A missing number would
    // make the subselect NULL, and with it the whole joined name.
    for (int i = 0; i < consonants.size(); ++i)
        d.execute(QStringLiteral("INSERT INTO temp.letters VALUES (?, ?)"), {i, QString(consonants[i])});
    // As 7 and 30 share no factor, 30 drugs in a row use all 30 letters. For x = 26 the code is
    // char(65 + 0) and 00026, so A00026, and the letter is number 182 % 30 = 2, ค.
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, dexpand2) "
                             "SELECT printf('%s%05d', char(65 + x % 26), x), (SELECT c FROM temp.letters WHERE i = (x * 7) % 30) || "
                             "'ายาทดสอบ ' || x, 100, 10, 'เม็ด', ' ', ' ', ' ', '365' FROM c"),
              {kDrugs});
    // 7919 shares no factor with 20000, so the records fall evenly on the drugs: x = 1 takes rowid
    // 7920, and x = 20001 takes it again. The join needs pharm's rowids to run from 1 to kDrugs
    // without gaps, since a record with no match is dropped.
    d.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                             "INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                             "dproduce, dpack, dexp, dusername, dexpand1, dexpand2) "
                             "SELECT p.dcode, '083000', p.dname, 10, 100, 'L' || x, 10, 100, '25680101', '25680105', "
                             "'25690105', 'somchai', 'เม็ด', '365' FROM c JOIN pharm p ON p.rowid = 1 + (x * 7919) % ?"),
              {kRecords, kDrugs});
    t.commit();
    d.close();
}

// Two thirds of the names, and those that began with it already, share the prefix ย.
void shareAPrefix(const db::Database& d) {
    // Ids 1 and 2 get the prefix, 3 keeps its name, and so on. A second call would put another ยา
    // in front.
    d.execute(QStringLiteral("UPDATE vantrel SET dname = 'ยา' || dname WHERE id % 3 <> 0"));
}

frmVantrel* openScreen() { return bench::openScreen<frmVantrel>(); }
using bench::show;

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
    // Qt picks its platform plugin while QApplication is built, so the variable must be set before
    // that. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vw::forms::applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);
    // --prepare DIR [--no-indexes] [--two-thirds]: the database alone, for whole-process runs
    // (two thirds of the names and more sharing the prefix ย);
    // --once DIR: open the screen on it and type both searches once;
    // --steady DIR [BOX TEXT]: open the screen (and type TEXT into sText(BOX)) once, then again
    // counted alone (steady.h).
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--prepare")) {
        QDir().mkpath(args[2]);
        const QString p = QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb"));
        // The file of an earlier run goes first, so that the tables and rows are made from
        // nothing.
        QFile::remove(p);
        makeDatabase(p);
        setIndexes(p, !args.contains(QStringLiteral("--no-indexes")));
        if (args.contains(QStringLiteral("--two-thirds"))) {
            auto d = db::Database::open(p);
            shareAPrefix(d);
            d.close();
        }
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--steady")) {
        vw::setAppFolder(args[2]);
        Vantrel_Module::SharedDatabase = db::Database::open(QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb")));
        // BOX counts only when TEXT is there too: args holds the program, the switch, DIR, BOX and
        // TEXT. Otherwise, or when BOX is not a number, box is 0 and nothing is typed.
        const int box = args.size() >= 5 ? args[3].toInt() : 0;
        bench::countedAfterOne([&] {
            frmVantrel* f = openScreen();
            if (box) {
                vw::forms::setBoxText(f->sText(box), args[4]);
                show(*f);
            }
            delete f;
        });
        return sink.count() == 0 ? 0 : 1;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--once")) {
        vw::setAppFolder(args[2]);
        Vantrel_Module::SharedDatabase = db::Database::open(QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb")));
        frmVantrel* f = openScreen();
        for (const QString& k : {QStringLiteral("D"), QStringLiteral("D01"), QStringLiteral("D0123")}) {
            vw::forms::setBoxText(f->sText(2), k);
            show(*f);
        }
        // Generated names are a letter followed by ายา, so พายา still finds drugs, such as number
        // 24 with letter 168 % 30 = 18, พ.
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
    setIndexes(path, true);
    vw::setAppFolder(dir.path());
    // The constructor of list below already opens a screen, so the folder and the shared database
    // must be set before it.
    Vantrel_Module::SharedDatabase = db::Database::open(path);

    // The grid's columns, and as many rows as it shows.
    const QStringList fields = {QStringLiteral("dcode"),     QStringLiteral("dname"),  QStringLiteral("dunit1"),
                                QStringLiteral("dunit2"),    QStringLiteral("dlotno"), QStringLiteral("dvantrel"),
                                QStringLiteral("ddproduce"), QStringLiteral("ddpack"), QStringLiteral("ddexp"),
                                QStringLiteral("dexpand1")};
    // Builds the SQL that shows a stored date day first: '25680101' becomes '01/01/2568'.
    auto date = [](const char* c) {
        return "substr(" + std::string(c) + ", -2, 2) || '/' || substr(" + c + ", 5, 2) || '/' || substr(" + c +
               ", 1, 4)";
    };
    // Restates a query of the screen for the C API reader. The prefix is the query's first
    // parameter, or empty when it has none.
    auto shown = [&](const vw::db::PagedQuery& q) {
        return bench::ShownList{"vantrel",
                                "dcode, dname, dunit1, dunit2, dlotno, dvantrel, " + date("dproduce") + ", " +
                                    date("dpack") + ", " + date("dexp") + ", dexpand1",
                                "rowid",
                                {"id"},
                                true,
                                q.prefixColumn.toStdString(),
                                q.params().isEmpty() ? std::string() : q.params()[0].toString().toStdString()};
    };
    bench::ScreenListRounds list(kRounds, path, fields, [] { return openScreen(); }, shown);
    list.openAndType(vw::repack::RecordList().pages,
                     [](const bench::Key& k) { return vw::repack::RecordSearch(k.box, k.typed).pages; });
    // This renames records for good, so it comes after the ordinary keystrokes are timed and
    // before the broadest one.
    shareAPrefix(Vantrel_Module::SharedDatabase);
    list.typeBroadest(vw::repack::RecordSearch(3, QStringLiteral("ย")).pages);
    list.print("Repack screen", kRecords, kDrugs);
    if (sink.count()) std::printf("  messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    // A message gathered while the screens ran makes the run fail, whatever the times were.
    return sink.count() == 0 ? 0 : 1;
}
