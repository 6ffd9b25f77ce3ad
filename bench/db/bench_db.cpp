// The database layer against SQLite's C API doing the same work, and the start-up
// compaction against a bare VACUUM INTO.
#include "bench_util.h"
#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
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

constexpr int kRows = 100000;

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

QString nameOf(int i) { return QStringLiteral("ยาเม็ดทดสอบ %1").arg(i); }

void insertLayer(const QString& path) {
    auto d = db::Database::open(path);
    db::Transaction t(d);
    auto rs = d.openRecordset(QStringLiteral("vantrel"));
    for (int i = 0; i < kRows; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("dcode"), QString::number(i));
        rs.setValue(QStringLiteral("dname"), nameOf(i));
        rs.setValue(QStringLiteral("dunit1"), i * 0.5);
        rs.setValue(QStringLiteral("dvantrelok"), i % 1000);
        rs.setValue(QStringLiteral("dexp"), QStringLiteral("25680101"));
        rs.update();
    }
    t.commit();
    d.close();
}

void insertDirect(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // The other tables every database of the application holds, so that the start takes it.
    sqlite3_exec(h, "CREATE TABLE pharm (dcode TEXT); CREATE TABLE \"user\" (username TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO vantrel (dcode, dname, dunit1, dvantrelok, dexp) VALUES (?,?,?,?,?)", -1, &s,
                       nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray code = QString::number(i).toUtf8();
        const QByteArray name = nameOf(i).toUtf8();
        sqlite3_bind_text(s, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, i * 0.5);
        sqlite3_bind_int(s, 4, i % 1000);
        sqlite3_bind_text(s, 5, "25680101", 8, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

double readLayer(const QString& path) {
    auto d = db::Database::open(path);
    auto rs = d.openRecordset(QStringLiteral("vantrel"));
    double sum = 0;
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

double readDirect(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT id, dcode, dname, dunit1, dvantrelok, dexp FROM vantrel ORDER BY rowid", -1, &s,
                       nullptr);
    double sum = 0;
    auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_int(s, 0) + text(1).size() + text(2).size();
        sum += sqlite3_column_double(s, 3) + sqlite3_column_int(s, 4);
        sum += text(5).size();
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

QString wideText(int row, int c) { return QStringLiteral("ป้าย %1/%2").arg(row).arg(c); }

int wideRows(int columns) { return columns > 100 ? 3000 : 30000; }

void wideLayer(const QString& path, int columns) {
    auto d = db::Database::open(path);
    db::Transaction t(d);
    auto rs = d.openRecordset(QStringLiteral("wide"));
    QStringList names;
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
    QStringList names, marks;
    for (int c = 1; c < columns; ++c) {
        names << QStringLiteral("c%1").arg(c);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO wide (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')).toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
    for (int i = 0, n = wideRows(columns); i < n; ++i) {
        for (int c = 1; c < columns; ++c) {
            switch (c % 3) {
            case 0: {
                const QByteArray t = wideText(i, c).toUtf8();
                sqlite3_bind_text(s, c, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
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
    sqlite3_exec(h, "DELETE FROM vantrel WHERE id % 10 = 0", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vw::RecordingSink sink;
    vw::setMessageSink(&sink);
    QTemporaryDir tmp;
    const QString a = QDir(tmp.path()).filePath(QStringLiteral("layer.mdb"));
    const QString b = QDir(tmp.path()).filePath(QStringLiteral("direct.mdb"));

    // One figure per process, for timing whole runs in turns against their baseline:
    //   bench_db prepare DIR; then insert-layer|insert-direct|read-layer|read-direct DIR,
    //   wide-layer|wide-direct COLUMNS DIR; bench_db prepare-large DIR, then start-open|start-vacuum DIR.
    if (argc > 2) {
        const QByteArray mode = argv[1];
        const QString dir = QString::fromLocal8Bit(argv[argc - 1]);
        const QString data = QDir(dir).filePath(QStringLiteral("read.mdb"));
        const QString scratch = QDir(dir).filePath(QStringLiteral("scratch-%1.mdb").arg(QCoreApplication::applicationPid()));
        volatile double v = 0;
        if (mode == "prepare") {
            makeTable(data);
            insertDirect(data);
        } else if (mode == "insert-layer" || mode == "insert-direct") {
            makeTable(scratch);
            mode == "insert-layer" ? insertLayer(scratch) : insertDirect(scratch);
        } else if (mode == "read-layer") {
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
        QFile::remove(scratch);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "read-pair") {  // the read pair alone, in turns
        makeTable(a);
        insertDirect(a);
        std::vector<double> ratios;
        volatile double v = 0;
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
    if (argc > 1 && QByteArray(argv[1]) == "read-direct") {
        makeTable(a);
        insertDirect(a);
        volatile double v = 0;
        for (int i = 0; i < 2; ++i) v = readDirect(a);
        (void)v;
        return 0;
    }
    const auto ins = bench::compareMs(
        5, [&] { makeTable(a); }, [&] { insertLayer(a); }, [&] { makeTable(b); }, [&] { insertDirect(b); });
    volatile double sink1 = 0;
    const auto rd = bench::compareMs(
        15, nullptr, [&] { sink1 = readLayer(a); }, nullptr, [&] { sink1 = readDirect(b); });
    std::printf("insert %d rows: layer %.1f ms, direct %.1f ms, ratio %.2f\n", kRows, ins.a, ins.b, ins.ratio());
    std::printf("read %d rows:   layer %.1f ms, direct %.1f ms, ratio %.2f\n", kRows, rd.a, rd.b, rd.ratio());
    for (int columns : {24, 221}) {
        const auto w = bench::compareMs(
            5, [&] { makeWide(a, columns); }, [&] { wideLayer(a, columns); }, [&] { makeWide(b, columns); },
            [&] { wideDirect(b, columns); });
        std::printf("insert %d rows of %d columns: layer %.1f ms, direct %.1f ms, ratio %.2f\n", wideRows(columns),
                    columns, w.a, w.b, w.ratio());
    }

    // OpenMainDatabase on a large file against a bare VACUUM INTO of the same file.
    vw::setAppFolder(tmp.path());
    const QString main = vw::mainDatabasePath();
    const QString master = QDir(tmp.path()).filePath(QStringLiteral("master.mdb"));
    makeLarge(master);
    const double mb = QFileInfo(master).size() / 1048576.0;
    const QString out = QDir(tmp.path()).filePath(QStringLiteral("vacuum.mdb"));
    const auto start = bench::compareMs(
        9,
        [&] {
            Vantrel_Module::ResetModuleState();
            QFile::remove(main);
            QFile::copy(master, main);
        },
        [&] { Vantrel_Module::OpenMainDatabase(); }, [&] { QFile::remove(out); },
        [&] {
            sqlite3* h = nullptr;
            sqlite3_open_v2(QFile::encodeName(master).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
            const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(out) + "'";
            sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
            sqlite3_close(h);
        });
    {
        // Where the time of one start goes.
        Vantrel_Module::ResetModuleState();
        QFile::remove(main);
        QFile::copy(master, main);
        auto t0 = std::chrono::steady_clock::now();
        Vantrel_Module::detail::compactionProbe = [&](std::string_view p) {
            const auto t = std::chrono::steady_clock::now();
            std::printf("  %-15s %7.1f ms\n", std::string(p).c_str(),
                        std::chrono::duration<double, std::milli>(t - t0).count());
            t0 = t;
        };
        Vantrel_Module::OpenMainDatabase();
        Vantrel_Module::detail::compactionProbe = nullptr;
    }
    Vantrel_Module::ResetModuleState();
    std::printf("OpenMainDatabase on %.0f MB: %.1f ms, bare VACUUM INTO %.1f ms, ratio %.2f\n", mb, start.a, start.b,
                start.ratio());
    if (sink.count() > 0) std::printf("messages: %s\n", qPrintable(sink.texts().join(QStringLiteral(" | "))));
    return 0;
}
