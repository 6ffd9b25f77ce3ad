// The DOS import of 50,000 drugs and the conversion of a database of 200,000 repack
// records, each against the same rows written through SQLite's C API in one transaction
// (prepared once, bound per row), run in turns in the same process.
#include "bench_util.h"
#include "migration/conversion.h"
#include "migration/dbf_table.h"
#include "migration/dos_import.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "resources/delivered_tables.h"
#include "schema_and_helpers/code_page_874.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace db = vw::db;

namespace {

constexpr int kDosRows = 50000;
constexpr int kRepackRows = 200000;
constexpr int kRuns = 5;

QString drugName(int i) { return QStringLiteral("พาราเซตามอล %1 มก.").arg(i % 997); }
QString drugCode(int i) { return QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0')); }

// The DOS table: DCODE C10, DNAME C30, BOTT N5, PACK C10, DEFA N6.2.
QByteArray dosTable() {
    struct F {
        const char* name;
        char type;
        int len, dec;
    } fields[] = {{"DCODE", 'C', 10, 0}, {"DNAME", 'C', 30, 0}, {"BOTT", 'N', 5, 0}, {"PACK", 'C', 10, 0}, {"DEFA", 'N', 6, 2}};
    const int recLen = 1 + 10 + 30 + 5 + 10 + 6;
    QByteArray out(32, '\0');
    out[0] = char(0xF5);
    qToLittleEndian<quint32>(kDosRows, out.data() + 4);
    qToLittleEndian<quint16>(32 + 32 * 5 + 1, out.data() + 8);
    qToLittleEndian<quint16>(recLen, out.data() + 10);
    int off = 1;
    for (const F& f : fields) {
        QByteArray d(32, '\0');
        memcpy(d.data(), f.name, strlen(f.name));
        d[11] = f.type;
        qToLittleEndian<quint32>(off, d.data() + 12);
        d[16] = char(f.len);
        d[17] = char(f.dec);
        out += d;
        off += f.len;
    }
    out += '\r';
    const QByteArray unit = vw::cp874::encode(QStringLiteral("เม็ด"));
    for (int i = 0; i < kDosRows; ++i) {
        QByteArray rec(" ");
        rec += drugCode(i).toLatin1().leftJustified(10, ' ');
        rec += vw::cp874::encode(drugName(i)).leftJustified(30, ' ', true);
        rec += QByteArray::number(i % 100).rightJustified(5, ' ');
        rec += unit.leftJustified(10, ' ');
        rec += QByteArray("2.50").rightJustified(6, ' ');
        out += rec;
    }
    out += char(0x1A);
    return out;
}

void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
}

// The baseline: the rows through the C API into the same table of a fresh copy.
template <class Bind>
void cInsert(const QString& path, const char* sql, int rows, Bind bind) {
    sqlite3* h = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &h), h);
    check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, sql, -1, &s, nullptr), h);
    for (int i = 0; i < rows; ++i) {
        bind(s, i);
        check(sqlite3_step(s), h);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
}

void bindText(sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void replaceWith(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile::copy(from, to);
}

struct Stats {
    std::vector<double> a, b, ratio;
    void add(double x, double y) {
        a.push_back(x);
        b.push_back(y);
        ratio.push_back(x / y);
    }
    static void row(const char* what, std::vector<double> v, const char* unit) {
        std::sort(v.begin(), v.end());
        std::printf("  %-34s min %8.1f  median %8.1f  max %8.1f %s\n", what, v.front(), v[v.size() / 2], v.back(), unit);
    }
    void print(const char* title) const {
        std::printf("%s\n", title);
        row("ours", a, "ms");
        row("C API, one transaction", b, "ms");
        row("ratio ours / C API", ratio, "x");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vw::RecordingSink sink;
    vw::setMessageSink(&sink);
    QTemporaryDir tmp;
    const QDir dir(tmp.path());

    // An empty database of the version 2.1 table set, the start of every run.
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    {
        auto d = db::createDatabase(empty);
        vw::delivered::createExpectedTables(d);
        d.close();
    }

    // 1. The DOS import.
    const QString dbf = dir.filePath(QStringLiteral("VANTREL2.DBF"));
    {
        QFile f(dbf);
        f.open(QIODevice::WriteOnly);
        f.write(dosTable());
    }
    const QString target = dir.filePath(QStringLiteral("import.mdb"));
    Stats dos;
    for (int run = 0; run < kRuns; ++run) {
        replaceWith(empty, target);
        const double ours = bench::timeMs([&] {
            auto d = db::Database::open(target);
            const auto r = vw::migration::ImportDosDrugs(d, vw::migration::DbfTable::open(dbf));
            d.close();
            if (r.added != kDosRows) std::exit(1);
        });
        replaceWith(empty, target);
        const double base = bench::timeMs([&] {
            cInsert(target, "INSERT INTO pharm (dcode, dname, dbott, dpack, ddefa) VALUES (?, ?, ?, ?, ?)", kDosRows,
                    [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, drugCode(i));
                        bindText(s, 2, drugName(i));
                        sqlite3_bind_double(s, 3, i % 100);
                        bindText(s, 4, QStringLiteral("เม็ด"));
                        sqlite3_bind_double(s, 5, 2.5);
                    });
        });
        dos.add(ours, base);
    }
    dos.print("DOS import of 50,000 drugs from a .dbf (read, duplicate check, one transaction)");

    // 2. The conversion: an earlier database with 200,000 repack records.
    const QString earlier = dir.filePath(QStringLiteral("earlier.mdb"));
    replaceWith(empty, earlier);
    const char* repackInsert =
        "INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, dproduce, dpack, dexp) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    auto bindRepack = [](sqlite3_stmt* s, int i) {
        bindText(s, 1, drugCode(i % 5000));
        bindText(s, 2, QStringLiteral("%1").arg(i % 235959, 6, 10, QLatin1Char('0')));
        bindText(s, 3, drugName(i));
        sqlite3_bind_double(s, 4, i % 50);
        sqlite3_bind_double(s, 5, 100);
        bindText(s, 6, QStringLiteral("LOT%1").arg(i % 999));
        sqlite3_bind_double(s, 7, 10);
        sqlite3_bind_double(s, 8, 5 * (i % 50));
        bindText(s, 9, QStringLiteral("25680105"));
        bindText(s, 10, QStringLiteral("25680106"));
        bindText(s, 11, QStringLiteral("25700105"));
    };
    cInsert(earlier, repackInsert, kRepackRows, bindRepack);
    const QString folder = dir.filePath(QStringLiteral("app"));
    Stats conv;
    for (int run = 0; run < kRuns; ++run) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::copy(earlier, QDir(folder).filePath(QStringLiteral("vantrelw.mdb")));
        QFile::copy(empty, QDir(folder).filePath(QStringLiteral("newvantrelw.mdb")));
        const double ours = bench::timeMs([&] {
            const auto r = vw::migration::ConvertToVersion21(folder);
            if (!r.ok) {
                std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
                std::exit(1);
            }
        });
        replaceWith(empty, target);
        const double base = bench::timeMs([&] { cInsert(target, repackInsert, kRepackRows, bindRepack); });
        conv.add(ours, base);
    }
    conv.print("Conversion of 200,000 repack records (backup, check, copy, check, flush, rename)");
    return 0;
}
