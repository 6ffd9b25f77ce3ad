// The central dispensing unit's repack screen over a large database: opening it with its
// list shown, each keystroke of the list's two searches and one whose prefix two thirds of
// the records share, each in turns with the same list's reads through the data control and
// through SQLite's C API; and the print batch of 5,000 sheets, in turns with the same
// statements through the C API.
#include "repack_screen.h"
#include "steady.h"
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
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <cstdio>

namespace db = vw::db;
using vw::repack_ext::frmVantrelExt;

namespace {

constexpr int kRecords = 200000;
constexpr int kDrugs = 20000;
constexpr int kRounds = 15;

void makeDatabase(const QString& path) {
    // Tables, layouts and settings come first, then the drugs, then the records, which copy their
    // code and name from pharm. The drug A00026 made here is the one that both forms of the print
    // batch use.
    auto d = db::createDatabase(path);
    vw::delivered::createExpectedTables(d);
    Vantrel_Module::CreateOwnedObjects(d);
    vw::delivered::writeFactoryLayouts(d);
    vw::delivered::writeFactorySheets(d);
    d.execute(QStringLiteral("INSERT INTO constant (rptname, produce, pack, autocal, hospitalname) "
                             "VALUES ('sticker0.rpt', 730, 180, 1, 'โรงพยาบาล')"));
    d.execute(QStringLiteral("INSERT INTO constant1 (expnum1, expnum2, exptext1, exptext2, exptext3) "
                             "VALUES (2, 1, 'Y', '0001', 'N')"));
    // Letters, drugs and records go in under one transaction, so SQLite commits once for more than
    // 220,000 rows.
    vw::db::Transaction t(d);
    const QString consonants = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟภมยรลวศสหอ");
    d.execute(QStringLiteral("CREATE TEMP TABLE letters (i INTEGER PRIMARY KEY, c TEXT)"));
    // Positions 0 to 29 for the 30 letters, to fit the % 30 in the next insert, where a missing
    // position would turn the name NULL.
    for (int i = 0; i < consonants.size(); ++i)
        d.execute(QStringLiteral("INSERT INTO temp.letters VALUES (?, ?)"), {i, QString(consonants[i])});
    // For x = 26 the code is A00026, as 26 % 26 = 0 gives 'A', and the letter is number 182 % 30 =
    // 2, ค. CBatch reads ddesc and dsuggest and writes them into its rows, so both hold text.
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
    // By now each drug has ten records: 7919 and 20000 share no factor, so the 200000 values of x
    // go round all the drugs ten times. Closing without this commit would lose them.
    t.commit();
    d.close();
}

// Two thirds of the names, and those that began with it already, share the prefix ย.
void shareAPrefix(const db::Database& d) {
    // Rowids 1 and 2 change, 3 does not, and so on. Calling it twice would put the prefix on
    // twice.
    d.execute(QStringLiteral("UPDATE vantrelext SET dname = 'ยา' || dname WHERE rowid % 3 <> 0"));
}

frmVantrelExt* openScreen() { return bench::openScreen<frmVantrelExt>(); }
using bench::show;

// The print batch as the screen writes it, through the C API on a connection of its own:
// the drug's texts and the sheet's stickers read, then in one transaction the batch emptied,
// its first row written with its values bound, and copied for the other sheets.
struct CBatch {
    // Owned by this object and kept open from one round to the next, so opening the file is no
    // part of what write costs.
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file has to exist already, so main makes the database first.
    explicit CBatch(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~CBatch() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // rows is the total wanted, the first row included. It has to be at least 2, because the
    // recursive count below gives its starting 2 whatever the limit.
    void write(int rows) {
        sqlite3_stmt* s = nullptr;
        // One pointer serves each statement in turn, so each is finalized before the next prepare
        // overwrites it.
        sqlite3_prepare_v2(db, "SELECT ddesc, dsuggest, dexpand1 FROM pharm WHERE dcode = ?1 ORDER BY rowid LIMIT 1",
                           -1, &s, nullptr);
        // SQLITE_STATIC tells SQLite not to copy the text, which suits a literal because it lasts
        // for the whole run.
        sqlite3_bind_text(s, 1, "A00026", -1, SQLITE_STATIC);
        std::string desc, advice;
        if (sqlite3_step(s) == SQLITE_ROW) {
            // Copied out here because the column pointers end with the statement at
            // sqlite3_finalize. Neither column may be NULL, as std::string cannot be set from a
            // null pointer; makeDatabase fills both.
            desc = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            advice = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "SELECT F00, F03, F04 FROM rptgabtable WHERE rptcode = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, "0001", -1, SQLITE_STATIC);
        // The row is fetched and a column read for the work it takes; nothing below uses the
        // value.
        if (sqlite3_step(s) == SQLITE_ROW) sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
        const char* columns =
            "dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, dexp, "
            "dusername, dexpand1, dexpand2, dexpand3, text01, text02, text03, text04, text05, text06, "
            "text07, text08";
        // IMMEDIATE takes the write lock at the start rather than at the first change. Other
        // connections see either the old batch or the finished one.
        exec("BEGIN IMMEDIATE");
        // The copying statement further down multiplies every row it finds, so the table must hold
        // nothing but the new first row by then.
        exec("DELETE FROM printpackext");
        sqlite3_prepare_v2(db,
                           (std::string("INSERT INTO printpackext (") + columns +
                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .c_str(),
                           -1, &s, nullptr);
        const char* texts[] = {"A00026", "083000", "ยาทดสอบ"};
        // Parameters count from 1 and the array from 0, hence i + 1. The 23 parameters follow the
        // order of columns, so these are dcode, dtime and dname.
        for (int i = 0; i < 3; ++i) sqlite3_bind_text(s, i + 1, texts[i], -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 4, 0);
        sqlite3_bind_double(s, 5, 0);
        sqlite3_bind_text(s, 6, "LOT-1", -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 7, 0);
        // The same figure as Text(6) in main, written to dvantrelok.
        sqlite3_bind_double(s, 8, 29994);
        const char* rest[] = {"25670101", "________", "________", " ", " "};
        // Parameters 9 to 13 are dproduce, dpack, dexp, dusername and dexpand1.
        for (int i = 0; i < 5; ++i) sqlite3_bind_text(s, 9 + i, rest[i], -1, SQLITE_STATIC);
        // Bound without a copy, so desc and advice must live until sqlite3_step has run; as locals
        // of write they do.
        sqlite3_bind_text(s, 14, desc.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 15, advice.c_str(), -1, SQLITE_STATIC);
        for (int i = 16; i <= 23; ++i) sqlite3_bind_text(s, i, "note", -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
        // n runs from 2 to rows with one copy for each value: for 5001 that is 5000 copies, and
        // the first row makes 5001. SQLite sets the result of the select aside when it reads the
        // table being filled, so new rows are not copied again.
        sqlite3_prepare_v2(db,
                           (std::string("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                        "INSERT INTO printpackext (") +
                            columns + ") SELECT " + columns + " FROM printpackext, n")
                               .c_str(),
                           -1, &s, nullptr);
        sqlite3_bind_int(s, 1, rows);
        sqlite3_step(s);
        sqlite3_finalize(s);
        exec("COMMIT");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vw::forms::applyFormConventions();
    vw::RecordingSink sink;
    vw::ScopedMessageSink use(sink);
    // --prepare DIR [--two-thirds]: the database alone (two thirds of the names and more
    // sharing the prefix ย); --steady DIR [BOX TEXT]: open the screen (and type TEXT into
    // sText(BOX)) once, then again counted alone (steady.h).
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--prepare")) {
        QDir().mkpath(args[2]);
        const QString p = QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb"));
        QFile::remove(p);
        makeDatabase(p);
        // CreateSearchIndexes takes no connection, so the shared database is opened before it is
        // called.
        Vantrel_Module::SharedDatabase = db::Database::open(p);
        Vantrel_Module::CreateSearchIndexes();
        if (args.contains(QStringLiteral("--two-thirds"))) shareAPrefix(Vantrel_Module::SharedDatabase);
        Vantrel_Module::SharedDatabase.close();
        Vantrel_Module::WidenPrintBatchExtFields(p);
        return sink.count() == 0 ? 0 : 1;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--steady")) {
        vw::setAppFolder(args[2]);
        Vantrel_Module::SharedDatabase = db::Database::open(QDir(args[2]).filePath(QStringLiteral("vantrelw.mdb")));
        // BOX is used only when TEXT follows it; with either missing, or a BOX that is not a
        // number, box is 0 and the screen is just opened.
        const int box = args.size() >= 5 ? args[3].toInt() : 0;
        // The screen is built and deleted inside the function, so a later run finds none left over
        // from the one before.
        bench::countedAfterOne([&] {
            frmVantrelExt* f = openScreen();
            if (box) {
                vw::forms::setBoxText(f->sText(box), args[4]);
                show(*f);
            }
            delete f;
        });
        return sink.count() == 0 ? 0 : 1;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantrelw.mdb"));
    makeDatabase(path);
    vw::setAppFolder(dir.path());
    Vantrel_Module::SharedDatabase = db::Database::open(path);
    // Made after the bulk insert, so that the indexes are built over finished rows instead of
    // being kept up row by row.
    Vantrel_Module::CreateSearchIndexes();
    Vantrel_Module::WidenPrintBatchExtFields(path);

    // The grid's columns, and as many rows as it shows.
    const QStringList fields = {QStringLiteral("dcode"),     QStringLiteral("dname"),  QStringLiteral("dunit1"),
                                QStringLiteral("dunit2"),    QStringLiteral("dlotno"), QStringLiteral("dvantrel"),
                                QStringLiteral("ddproduce"), QStringLiteral("ddpack"), QStringLiteral("ddexp"),
                                QStringLiteral("dexpand1")};
    // qvantrelext has its dates under ddproduce, ddpack and ddexp, so they are read by name with
    // no date expression. The sort order is taken from the query itself.
    auto shown = [&](const vw::db::PagedQuery& q) {
        bench::ShownList l{"qvantrelext",
                           "dcode, dname, dunit1, dunit2, dlotno, dvantrel, ddproduce, ddpack, ddexp, dexpand1",
                           "__vw_rowid",
                           {},
                           false,
                           q.prefixColumn.toStdString(),
                           q.params().isEmpty() ? std::string() : q.params()[0].toString().toStdString()};
        for (const QString& o : q.orderBy) l.order.push_back(o.toStdString());
        return l;
    };
    bench::ScreenListRounds list(kRounds, path, fields, [] { return openScreen(); }, shown);
    // This leaves a screen open, which the print batch below needs for list.screen().renderer.
    list.openAndType(vw::repack_ext::RecordList().pages,
                     [](const bench::Key& k) { return vw::repack_ext::RecordSearch(k.box, k.typed).pages; });
    const std::string file = path.toStdString();

    // The print batch of 5,000 sheets (30,000 packs at six a sheet: 5,001 rows).
    vw::repack::EntryValues v = vw::repack_ext::ClearedValues();
    v["Text(0)"] = QStringLiteral("A00026");
    v["Text(7)"] = QStringLiteral("083000");
    v["Text(1)"] = QStringLiteral("ยาทดสอบ");
    v["Text(4)"] = QStringLiteral("LOT-1");
    v["Text(6)"] = QStringLiteral("29994");
    v["Ed(0)"] = QStringLiteral("01/01/2567");
    // Eight notes, Text(11) to Text(18). CBatch puts the same word into text01 to text08.
    for (int i = 11; i <= 18; ++i) v[QStringLiteral("Text(%1)").arg(i)] = QStringLiteral("note");
    vw::sticker_print::PrintSettings settings;
    // Set by the layer's step and read by the C API's, so that both write the same number of rows;
    // 5001 is used while it is still 0.
    int written = 0;
    CBatch c(file);
    auto batch = bench::inTurns(
        kRounds, {{{}, [&] { written = vw::repack_ext::BuildPrintBatch(list.screen().renderer, v, settings).rowsWritten; }},
                  {{}, [&] { c.write(written ? written : 5001); }}});
    // CBatch::write returns no count, so the rows are counted in the table once the rounds are
    // over.
    const int cRows =
        Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM printpackext")).toInt();

    // The broadest keystroke: a name prefix two thirds of the records share.
    shareAPrefix(Vantrel_Module::SharedDatabase);
    // Box 3 and ย are what typeBroadest types, so the two other reads must be given the same
    // search.
    list.typeBroadest(vw::repack_ext::RecordSearch(3, QStringLiteral("ย")).pages);
    list.print("Extended repack screen", kRecords, kDrugs);
    std::printf("print batch of 5,000 sheets (%d rows; %d by the C API)\n", written, cRows);
    bench::print("through the layer", batch[0]);
    bench::print("the same statements through SQLite's C API (baseline)", batch[1]);
    bench::print("layer / C API, round by round", bench::ratios(batch[0], batch[1]), "x");
    if (sink.count()) std::printf("  messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    return sink.count() == 0 ? 0 : 1;
}
