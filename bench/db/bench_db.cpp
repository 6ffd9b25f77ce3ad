// The database layer against SQLite's C API doing the same work, and the start-up
// compaction against a bare VACUUM INTO. The C side is given its texts as UTF-8 and reads
// them as UTF-8: it builds no Qt string, so that it does the work the layer stands in for
// and nothing more.
#include "bench_util.h"
#include "rounds.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "schema_and_helpers/schema_checks.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace db = vw::db;

namespace {

// Both insert paths loop to this count, so they always write the same number of rows. The labels
// in main spell out "100,000 rows" by hand and have to change along with it.
constexpr int kRows = 100000;

// Makes the empty table through the layer for both sides, so that insertLayer and insertDirect
// write to the same schema. The path is cleared first: each timed insert starts from an empty
// table and not from the rows of the round before.
void makeTable(const QString& path) {
    QFile::remove(path);
    auto d = db::createDatabase(path);
    auto td = d.createTableDef(QStringLiteral("vantrel"));
    td.appendField(db::FieldDef::counter(QStringLiteral("id")));
    td.appendField(db::FieldDef::text(QStringLiteral("dcode"), 20));
    td.appendField(db::FieldDef::text(QStringLiteral("dname"), 50));
    td.appendField(db::FieldDef::of(QStringLiteral("dunit1"), db::DataType::Double));
    td.appendField(db::FieldDef::of(QStringLiteral("dvantrelok"), db::DataType::Long));
    td.appendField(db::FieldDef::text(QStringLiteral("dexp"), 50));
    d.appendTableDef(td);
    d.close();
}

// In UTF-16 the name is 12 units and the digits, so row 99999 gives 17, well inside the 50 of
// dname.
QString nameOf(int i) { return QStringLiteral("ยาเม็ดทดสอบ %1").arg(i); }
// The same texts for the C side.
int nameOf(int i, char* out, size_t size) { return std::snprintf(out, size, "ยาเม็ดทดสอบ %d", i); }

// All rows go in under one transaction, matching the BEGIN and COMMIT of insertDirect. Were only
// one side to commit row by row, the pair would measure disk syncs and not the cost of the layer.
void insertLayer(const QString& path) {
    auto d = db::Database::open(path);
    db::Transaction t(d);
    auto rs = d.openRecordset(QStringLiteral("vantrel"));
    for (int i = 0; i < kRows; ++i) {
        rs.addNew();
        // Fields are set by name on every row, so the name lookup is part of what this side is
        // timed for. The values must stay equal to those bound in insertDirect: for row 1500 the
        // code "1500", the number 750.0 and the count 500.
        rs.setValue(QStringLiteral("dcode"), QString::number(i));
        rs.setValue(QStringLiteral("dname"), nameOf(i));
        rs.setValue(QStringLiteral("dunit1"), i * 0.5);
        rs.setValue(QStringLiteral("dvantrelok"), i % 1000);
        rs.setValue(QStringLiteral("dexp"), QStringLiteral("25680101"));
        rs.update();
    }
    // The commit comes before the close, and both lie inside the timed work, as COMMIT and
    // sqlite3_close do on the C side.
    t.commit();
    d.close();
}

// The other tables every database of the application holds, so that the start takes it.
void addAppTables(const QString& path) {
    sqlite3* h = nullptr;
    // Without SQLITE_OPEN_CREATE SQLite does not make a missing file, so makeTable has to run on
    // this path first.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "CREATE TABLE pharm (dcode TEXT); CREATE TABLE \"user\" (username TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The baseline for insertLayer: one prepared statement, bound, stepped and reset for each row
// inside one transaction. It fills a table that makeTable has already created, and leaves id out
// so that the column numbers itself.
void insertDirect(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO vantrel (dcode, dname, dunit1, dvantrelok, dexp) VALUES (?,?,?,?,?)", -1, &s,
                       nullptr);
    // The longest name is 39 bytes: eleven Thai letters of three bytes each, a space and five
    // digits. As snprintf returns the length it wanted and not the length it wrote, a longer text
    // would need a larger buffer before that length could be bound.
    char code[16], name[64];
    for (int i = 0; i < kRows; ++i) {
        // The length argument is also the call that fills the buffer; it is finished before
        // sqlite3_bind_text begins. SQLITE_TRANSIENT makes SQLite take its own copy, since the
        // same buffer is overwritten for the next row.
        sqlite3_bind_text(s, 1, code, std::snprintf(code, sizeof code, "%d", i), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name, nameOf(i, name, sizeof name), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, i * 0.5);
        sqlite3_bind_int(s, 4, i % 1000);
        // The literal lives as long as the program, so SQLITE_STATIC can spare the copy here.
        sqlite3_bind_text(s, 5, "25680101", 8, SQLITE_STATIC);
        sqlite3_step(s);
        // A statement that has been stepped must be reset before it takes new bindings; otherwise
        // the binds of the next row fail with SQLITE_MISUSE.
        sqlite3_reset(s);
    }
    // The statement is finalized before the close, because sqlite3_close refuses with SQLITE_BUSY
    // while a statement is still open.
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// Walks the whole table and uses each of its six columns once per row. The sum only makes the
// reads count for something. It differs from that of readDirect, as text lengths here are in
// UTF-16 units and there in bytes: the name of row 7 adds 13 here and 35 there.
double readLayer(const QString& path) {
    auto d = db::Database::open(path);
    auto rs = d.openRecordset(QStringLiteral("vantrel"));
    double sum = 0;
    // The names are resolved to indexes once, outside the loop, so this figure shows the cost of
    // moving and converting values and not of looking up names. reloadLayer covers reading by
    // name.
    const int nId = rs.fieldIndex(QStringLiteral("id")), nCode = rs.fieldIndex(QStringLiteral("dcode")), nName = rs.fieldIndex(QStringLiteral("dname")),
              nQty = rs.fieldIndex(QStringLiteral("dunit1")), nOk = rs.fieldIndex(QStringLiteral("dvantrelok")),
              nExp = rs.fieldIndex(QStringLiteral("dexp"));
    for (; !rs.eof(); rs.moveNext()) {
        sum += rs.value(nId).toInt() + rs.value(nCode).toString().size() + rs.value(nName).toString().size();
        sum += rs.value(nQty).toDouble() + rs.value(nOk).toInt();
        sum += rs.value(nExp).toString().size();
    }
    d.close();
    return sum;
}

// The baseline for readLayer: the same six columns, selected in a fixed order so that the numbers
// 0 to 5 below match the list in the statement.
double readDirect(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT id, dcode, dname, dunit1, dvantrelok, dexp FROM vantrel ORDER BY rowid", -1, &s,
                       nullptr);
    double sum = 0;
    // A text as UTF-8 where the engine holds it: its length in bytes stands for its use.
    auto text = [&](int c) {
        // Asking for the text first puts the value in UTF-8 form, so that the byte count on the
        // next line is the length of that form.
        sqlite3_column_text(s, c);
        return sqlite3_column_bytes(s, c);
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_int(s, 0) + text(1) + text(2);
        sum += sqlite3_column_double(s, 3) + sqlite3_column_int(s, 4);
        sum += text(5);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return sum;
}

// A wide table like the print and report tables: texts, numbers and counts in turn.
void makeWide(const QString& path, int columns) {
    QFile::remove(path);
    auto d = db::createDatabase(path);
    auto td = d.createTableDef(QStringLiteral("wide"));
    td.appendField(db::FieldDef::counter(QStringLiteral("id")));
    // The id counts as one of the columns, so 24 columns means id and c1 to c23: 7 texts, 8 longs
    // and 8 doubles. wideLayer and wideDirect choose the value by the same c % 3, so the three
    // switches must change together.
    for (int c = 1; c < columns; ++c) {
        const QString name = QStringLiteral("c%1").arg(c);
        switch (c % 3) {
        case 0: td.appendField(db::FieldDef::text(name, 50)); break;
        case 1: td.appendField(db::FieldDef::of(name, db::DataType::Long)); break;
        default: td.appendField(db::FieldDef::of(name, db::DataType::Double)); break;
        }
    }
    d.appendTableDef(td);
    d.close();
}

// The two forms must give the same text: row 12 and column 3 give "ป้าย 12/3". The longest in use
// takes 21 bytes in UTF-8, within the 64 of the buffer in wideDirect.
QString wideText(int row, int c) { return QStringLiteral("ป้าย %1/%2").arg(row).arg(c); }
int wideText(int row, int c, char* out, size_t size) { return std::snprintf(out, size, "ป้าย %d/%d", row, c); }

// Fewer rows for the very wide table keep the number of values close: 30,000 rows of 23 values are
// 690,000, and 3,000 rows of 220 are 660,000.
int wideRows(int columns) { return columns > 100 ? 3000 : 30000; }

void wideLayer(const QString& path, int columns) {
    auto d = db::Database::open(path);
    db::Transaction t(d);
    auto rs = d.openRecordset(QStringLiteral("wide"));
    QStringList names;
    // The names are built once before the rows, so that formatting them is not charged to each
    // setValue. The list starts at c1, hence the index c - 1 below.
    for (int c = 1; c < columns; ++c) names << QStringLiteral("c%1").arg(c);
    for (int i = 0, n = wideRows(columns); i < n; ++i) {
        rs.addNew();
        for (int c = 1; c < columns; ++c) {
            switch (c % 3) {
            case 0: rs.setValue(names[c - 1], wideText(i, c)); break;
            case 1: rs.setValue(names[c - 1], i + c); break;
            default: rs.setValue(names[c - 1], i * 0.25 + c); break;
            }
        }
        rs.update();
    }
    t.commit();
    d.close();
}

void wideDirect(const QString& path, int columns) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    // Builds the column list and the marks side by side; for 4 columns they are "c1,c2,c3" and
    // "?,?,?". As id is left out and SQLite numbers parameters from 1, column c is also parameter
    // c in the binds below.
    std::string names, marks;
    for (int c = 1; c < columns; ++c) {
        names += (c > 1 ? ",c" : "c") + std::to_string(c);
        marks += c > 1 ? ",?" : "?";
    }
    const std::string sql = "INSERT INTO wide (" + names + ") VALUES (" + marks + ")";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
    char t[64];
    for (int i = 0, n = wideRows(columns); i < n; ++i) {
        for (int c = 1; c < columns; ++c) {
            switch (c % 3) {
            case 0: sqlite3_bind_text(s, c, t, wideText(i, c, t, sizeof t), SQLITE_TRANSIENT); break;
            case 1: sqlite3_bind_int(s, c, i + c); break;
            default: sqlite3_bind_double(s, c, i * 0.25 + c); break;
            }
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The sticker layout table (a code and 20 items of eleven columns: 221 in all) with a few
// layouts, for reading one layout row again as the print panel does before every sheet.
constexpr int kLayouts = 8;
// A multiple of kLayouts, so the reload modes read each of the 8 layouts 250 times.
constexpr int kReloads = 2000;

QStringList layoutColumns() {
    QStringList names;
    for (const db::FieldDef& f : Vantrel_Module::RptTableLayout().columns) names << f.name;
    return names;
}

// Codes run round the layouts: 0 gives "0001", 7 gives "0008" and 8 gives "0001" again.
// DirectReload::run formats the same code with snprintf, so the two must agree or one side would
// look for rows that do not exist.
QString layoutCode(int i) { return QStringLiteral("%1").arg(i % kLayouts + 1, 4, 10, QLatin1Char('0')); }

// Adds the layout table to a database that already exists and leaves its other tables alone, so it
// runs after whatever creates the file.
void makeLayouts(const QString& path) {
    auto d = db::Database::open(path);
    Vantrel_Module::EnsureTable(d, Vantrel_Module::RptTableLayout());
    db::Transaction t(d);
    auto rs = d.openRecordset(QStringLiteral("rpttable"));
    const auto& columns = Vantrel_Module::RptTableLayout().columns;
    for (int i = 0; i < kLayouts; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("rptcode"), layoutCode(i));
        // Starts at 1 because the first column is taken to be rptcode, which was set just above.
        // Every other column gets a value too, so a reload has real texts and numbers to convert
        // and not a row of nulls.
        for (size_t c = 1; c < columns.size(); ++c) {
            const db::FieldDef& f = columns[c];
            // The font name has 13 characters and is cut to the width of the field, so a field of
            // 10 holds "MS Sans Se".
            if (db::isTextType(f.type)) rs.setValue(f.name, QStringLiteral("MS Sans Serif").left(f.size));
            else rs.setValue(f.name, static_cast<int>(c % 30));
        }
        rs.update();
    }
    t.commit();
    d.close();
}

// Reads the row of one code again and every column of it by name, as the print panel's
// layout reload does.
double reloadLayer(const db::Database& d, const QStringList& names, int from, int times) {
    double sum = 0;
    for (int i = from; i < from + times; ++i) {
        // A new recordset is opened for every reload, so the figure includes binding the code,
        // finding the row and looking up each column by name. The sum counts the columns that are
        // not null.
        const auto rs = d.openRecordset(QStringLiteral("SELECT * FROM rpttable WHERE rptcode = ?"), {layoutCode(i)});
        for (const QString& name : names) sum += rs.value(name).isNull() ? 0 : 1;
    }
    return sum;
}

// The same through the C API: the statement prepared once, as the layer keeps its statements.
struct DirectReload {
    explicit DirectReload(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(h, "SELECT * FROM rpttable WHERE rptcode = ?", -1, &s, nullptr);
    }
    ~DirectReload() {
        // The statement goes before the connection; sqlite3_close would otherwise report
        // SQLITE_BUSY and leave the connection open.
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
    double run(int from, int times) {
        double sum = 0;
        char code[8];
        for (int i = from; i < from + times; ++i) {
            sqlite3_bind_text(s, 1, code, std::snprintf(code, sizeof code, "%04d", i % kLayouts + 1), SQLITE_TRANSIENT);
            // Stepping goes on until no row is left, and the reset after the loop readies the
            // statement for the next code. Both are needed on every pass, as the one statement
            // serves them all.
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
                    // Each value is fetched in its stored type, so no conversion is charged to
                    // this side. The continue belongs to the loop over the columns: a null or a
                    // blob skips the count below, much as a null adds nothing in reloadLayer.
                    switch (sqlite3_column_type(s, c)) {
                    case SQLITE_INTEGER: sqlite3_column_int64(s, c); break;
                    case SQLITE_FLOAT: sqlite3_column_double(s, c); break;
                    case SQLITE_TEXT: sqlite3_column_text(s, c); break;
                    default: continue;
                    }
                    sum += 1;
                }
            sqlite3_reset(s);
        }
        return sum;
    }
    // Both start as null, which sqlite3_close and sqlite3_finalize accept, so the destructor also
    // works when the constructor could not open or prepare.
    sqlite3* h = nullptr;
    sqlite3_stmt* s = nullptr;
};

// About 50 MB of drug and repack rows, with some deleted so that compaction has work.
void makeLarge(const QString& path) {
    makeTable(path);
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // The other tables every database of the application holds, so that the start takes it.
    sqlite3_exec(h, "CREATE TABLE pharm (dcode TEXT); CREATE TABLE \"user\" (username TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO vantrel (dcode, dname, dunit1, dvantrelok, dexp) VALUES (?,?,?,?,?)", -1, &s,
                       nullptr);
    // Thai letters take three bytes in UTF-8, so the 50 characters of dname are at most 150 bytes.
    // This text is 59 bytes, so the limit at the bind below leaves it whole.
    const QByteArray filler = QStringLiteral("พาราเซตามอล 500 มก. เม็ด ").repeated(1).toUtf8();
    for (int i = 0; i < 560000; ++i) {
        const QByteArray code = QByteArray::number(i);
        sqlite3_bind_text(s, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, filler.constData(), std::min<int>(filler.size(), 50 * 3), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, i);
        sqlite3_bind_int(s, 4, i % 1000);
        sqlite3_bind_text(s, 5, "25680101", 8, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    // Taking out every tenth id leaves gaps spread through the whole table instead of one free
    // block at its end, so a compaction has to repack pages everywhere.
    sqlite3_exec(h, "DELETE FROM vantrel WHERE id % 10 = 0", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vw::RecordingSink sink;
    // Messages from the layer and the module are recorded, and the full run prints them at its
    // end. The sink is a local of main and so outlives the calls that may use it.
    vw::setMessageSink(&sink);
    QTemporaryDir tmp;
    const QString a = QDir(tmp.path()).filePath(QStringLiteral("layer.mdb"));
    const QString b = QDir(tmp.path()).filePath(QStringLiteral("direct.mdb"));

    // One figure per process, for timing whole runs in turns against their baseline:
    //   bench_db prepare DIR; then insert-layer|insert-direct|read-layer|read-direct|reload-layer|reload-direct DIR,
    //   wide-layer|wide-direct COLUMNS DIR; bench_db prepare-large DIR, then start-open|start-vacuum DIR.
    if (argc > 2) {
        const QByteArray mode = argv[1];
        const QString dir = QString::fromLocal8Bit(argv[argc - 1]);
        const QString data = QDir(dir).filePath(QStringLiteral("read.mdb"));
        // The process number in the name lets several runs share one folder without writing to the
        // same file.
        const QString scratch = QDir(dir).filePath(QStringLiteral("scratch-%1.mdb").arg(QCoreApplication::applicationPid()));
        // Volatile, so that the compiler has to store each result and cannot drop the reads that
        // produced it.
        volatile double v = 0;
        if (mode == "prepare") {
            // makeTable comes first because it removes the file; the other three only add to it.
            // The finished file serves both the read and the reload modes.
            makeTable(data);
            addAppTables(data);
            insertDirect(data);
            makeLayouts(data);
        } else if (mode == "reload-layer") {
            const auto d = db::Database::open(data);
            v = reloadLayer(d, layoutColumns(), 0, kReloads);
        } else if (mode == "reload-direct") {
            DirectReload r(data);
            v = r.run(0, kReloads);
        } else if (mode == "insert-layer" || mode == "insert-direct") {
            makeTable(scratch);
            // makeTable above is part of the process time in both modes, so the two whole-run
            // figures differ by the insert alone.
            mode == "insert-layer" ? insertLayer(scratch) : insertDirect(scratch);
        } else if (mode == "read-layer") {
            // Five scans in one process make its start and the building of the path a smaller part
            // of the whole-run time. read-direct has to keep the same count.
            for (int i = 0; i < 5; ++i) v = readLayer(data);
        } else if (mode == "read-direct") {
            for (int i = 0; i < 5; ++i) v = readDirect(data);
        } else if (mode == "prepare-large") {
            makeLarge(QDir(dir).filePath(QStringLiteral("master.mdb")));
        } else if (mode == "start-open" || mode == "start-vacuum") {
            // Both copy the large file first, so that the two differ by the start-up alone.
            QDir(dir).mkpath(QStringLiteral("app-%1").arg(QCoreApplication::applicationPid()));
            const QString app = QDir(dir).filePath(QStringLiteral("app-%1").arg(QCoreApplication::applicationPid()));
            const QString main = QDir(app).filePath(QStringLiteral("vantrelw.mdb"));
            QFile::copy(QDir(dir).filePath(QStringLiteral("master.mdb")), main);
            if (mode == "start-open") {
                vw::setAppFolder(app);
                Vantrel_Module::OpenMainDatabase();
                Vantrel_Module::ResetModuleState();
            } else {
                sqlite3* h = nullptr;
                // Reading rights are enough, since VACUUM INTO writes the compacted copy to a new
                // file and leaves its source as it is.
                sqlite3_open_v2(QFile::encodeName(main).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
                const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(QDir(app).filePath(QStringLiteral("out.mdb"))) + "'";
                sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
                sqlite3_close(h);
            }
            QDir(app).removeRecursively();
        } else if ((mode == "wide-layer" || mode == "wide-direct") && argc > 3) {
            const int columns = QByteArray(argv[2]).toInt();
            makeWide(scratch, columns);
            mode == "wide-layer" ? wideLayer(scratch, columns) : wideDirect(scratch, columns);
        } else {
            std::fprintf(stderr, "unknown mode\n");
            return 2;
        }
        (void)v;
        // Modes that made no scratch file come here too; removing a file that does not exist just
        // returns false.
        QFile::remove(scratch);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "read-pair") {  // the read pair alone, in turns
        makeTable(a);
        insertDirect(a);
        std::vector<double> ratios;
        volatile double v = 0;
        // Each ratio comes from two reads run back to back, so a slow spell of the machine tends
        // to touch both. With 21 rounds the median is the sorted entry 10, which has ten on either
        // side.
        for (int i = 0; i < 21; ++i) {
            const double l = bench::timeMs([&] { v = readLayer(a); });
            const double r = bench::timeMs([&] { v = readDirect(a); });
            ratios.push_back(l / r);
        }
        (void)v;
        std::sort(ratios.begin(), ratios.end());
        std::printf("read ratio min %.2f median %.2f max %.2f\n", ratios.front(), ratios[ratios.size() / 2], ratios.back());
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "read-only") {  // for profiling the read path
        makeTable(a);
        insertDirect(a);
        volatile double v = 0;
        for (int i = 0; i < 2; ++i) v = readLayer(a);
        (void)v;
        return 0;
    }
    // Reached only without a folder: "read-direct DIR" is taken by the branch above and reads the
    // prepared file, while the bare word builds its own table and reads it twice.
    if (argc > 1 && QByteArray(argv[1]) == "read-direct") {
        makeTable(a);
        insertDirect(a);
        volatile double v = 0;
        for (int i = 0; i < 2; ++i) v = readDirect(a);
        (void)v;
        return 0;
    }
    // Each figure in turns with its C API baseline, round by round.
    auto pair = [](const char* what, int rounds, const bench::Step& layer, const bench::Step& direct) {
        const auto ms = bench::inTurns(rounds, {layer, direct});
        std::printf("%s\n", what);
        bench::print("layer", ms[0]);
        bench::print("C API", ms[1]);
        bench::print("layer / C API, pair by pair", bench::ratios(ms[0], ms[1]), "x");
        return ms;
    };
    volatile double sink1 = 0;
    pair("insert 100,000 rows", 5, {[&] { makeTable(a); }, [&] { insertLayer(a); }},
         {[&] { makeTable(b); }, [&] { insertDirect(b); }});
    // Reads the rows that the insert pair left in the two files, so it has to stay after that pair
    // and before makeWide replaces them.
    pair("read 100,000 rows", 15, {nullptr, [&] { sink1 = readLayer(a); }}, {nullptr, [&] { sink1 = readDirect(b); }});
    for (int columns : {24, 221}) {
        const QString what = QStringLiteral("insert %1 rows of %2 columns, every column set by name")
                                 .arg(wideRows(columns))
                                 .arg(columns);
        pair(qPrintable(what), 7, {[&] { makeWide(a, columns); }, [&] { wideLayer(a, columns); }},
             {[&] { makeWide(b, columns); }, [&] { wideDirect(b, columns); }});
    }
    {
        makeLayouts(a);
        // The layer and the direct connection are both opened before the rounds and only read from
        // then on, so opening the file is not part of a reload figure.
        const auto d = db::Database::open(a);
        const QStringList names = layoutColumns();
        DirectReload direct(a);
        // Only viaC moves this on, so a layer step and the C step after it read the same codes. As
        // 200 is a multiple of the 8 layouts, every round reads each of them 25 times wherever it
        // starts.
        int from = 0;
        constexpr int kEach = 200;
        auto layer = [&] { sink1 = reloadLayer(d, names, from, kEach); };
        auto viaC = [&] {
            sink1 = direct.run(from, kEach);
            from += kEach;
        };
        const auto ms = pair("one 221-column layout row read again, every column by name (200 reloads a round)", 15,
                             {nullptr, layer}, {nullptr, viaC});
        // Divides a round by its 200 reloads: a round of 40 ms prints as 0.2 ms for one.
        bench::print("one reload through the layer", bench::scaled(ms[0], 1.0 / kEach));
    }
    (void)sink1;

    // OpenMainDatabase on a large file against a bare VACUUM INTO of the same file.
    vw::setAppFolder(tmp.path());
    const QString main = vw::mainDatabasePath();
    const QString master = QDir(tmp.path()).filePath(QStringLiteral("master.mdb"));
    makeLarge(master);
    const double mb = QFileInfo(master).size() / 1048576.0;
    const QString out = QDir(tmp.path()).filePath(QStringLiteral("vacuum.mdb"));
    auto freshCopy = [&] {
        // The module state is reset before its file is replaced. The old copy must then be
        // removed, because QFile::copy does not overwrite: it would return false and the next
        // start would open the file of the last round.
        Vantrel_Module::ResetModuleState();
        QFile::remove(main);
        QFile::copy(master, main);
    };
    auto vacuumInto = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(master).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(out) + "'";
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
    };
    const auto start = bench::inTurns(
        9, {{freshCopy, [&] { Vantrel_Module::OpenMainDatabase(); }}, {[&] { QFile::remove(out); }, vacuumInto}});
    {
        // Where the time of one start goes.
        Vantrel_Module::ResetModuleState();
        QFile::remove(main);
        QFile::copy(master, main);
        auto t0 = std::chrono::steady_clock::now();
        // Called with a name for each phase; it prints the time since the previous call, not since
        // the start. Calls at 10 ms and 25 ms print 10.0 and 15.0.
        Vantrel_Module::detail::compactionProbe = [&](std::string_view p) {
            const auto t = std::chrono::steady_clock::now();
            std::printf("  %-15s %7.1f ms\n", std::string(p).c_str(),
                        std::chrono::duration<double, std::milli>(t - t0).count());
            t0 = t;
        };
        Vantrel_Module::OpenMainDatabase();
        // The probe holds a reference to t0, which ends with this block, so it must be taken away
        // before a later start could call it.
        Vantrel_Module::detail::compactionProbe = nullptr;
    }
    Vantrel_Module::ResetModuleState();
    std::printf("OpenMainDatabase on %.0f MB against a bare VACUUM INTO\n", mb);
    bench::print("OpenMainDatabase", start[0]);
    bench::print("VACUUM INTO", start[1]);
    bench::print("OpenMainDatabase / VACUUM INTO, pair by pair", bench::ratios(start[0], start[1]), "x");
    if (sink.count() > 0) std::printf("messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    return 0;
}
