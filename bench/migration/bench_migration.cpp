// The DOS import of 50,000 drugs and the conversion of a database of 200,000 repack
// records, each against SQLite's C API doing the same work and nothing more, without a Qt
// string on its side: the same file read and checked, or the same rows read from the
// backup, the same values carried, the same checks and file steps, one transaction.
//
//   bench_migration [ROUNDS]               both, in turns in this process: min / median / max
//   bench_migration prepare DIR            writes the inputs into DIR
//   bench_migration dos DIR | dos-c DIR    one DOS import: ours | the C API
//   bench_migration convert DIR | convert-c DIR | copy-c DIR
//                                          one conversion: ours | the C API | the rows alone
//                                          copied by the C API, the yardstick of the copy
//
// The single runs are for timing whole processes in turns; each lays its inputs into a
// folder of its own first, in the same way for both.
#include "rounds.h"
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
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace db = vw::db;

namespace {

constexpr int kDosRows = 50000;
constexpr int kRepackRows = 200000;

// ---- the inputs (made with the layer and Qt; never timed) ----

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

void bindText(sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// The earlier database: the version 2.1 table set holding 200,000 repack records.
void writeEarlier(const QString& empty, const QString& earlier) {
    QFile::remove(earlier);
    QFile::copy(empty, earlier);
    sqlite3* h = nullptr;
    check(sqlite3_open(QFile::encodeName(earlier).constData(), &h), h);
    check(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), h);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                             "dproduce, dpack, dexp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &s, nullptr),
          h);
    for (int i = 0; i < kRepackRows; ++i) {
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
        check(sqlite3_step(s), h);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
}

void prepare(const QString& dir) {
    QDir().mkpath(dir);
    const QDir d(dir);
    // An empty database of the version 2.1 table set: the template, and the start of every import.
    const QString empty = d.filePath(QStringLiteral("empty.mdb"));
    QFile::remove(empty);
    {
        auto e = db::createDatabase(empty);
        vw::delivered::createExpectedTables(e);
        e.close();
    }
    QFile f(d.filePath(QStringLiteral("VANTREL2.DBF")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(dosTable());
    f.close();
    writeEarlier(empty, d.filePath(QStringLiteral("earlier.mdb")));
}

// ---- file steps both sides share (plain POSIX, so neither pays for Qt's) ----

void die(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s: %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::exit(1);
}

void copyFile(const std::string& from, const std::string& to, bool sync) {
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) die("open", from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) die("create", to);
    std::vector<char> buf(1 << 20);
    for (ssize_t n; (n = ::read(in, buf.data(), buf.size())) > 0;)
        if (::write(out, buf.data(), static_cast<size_t>(n)) != n) die("write", to);
    if (sync) ::fsync(out);
    ::close(in);
    ::close(out);
}

void syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) die("open", path);
    ::fsync(fd);
    ::close(fd);
}

void removeTree(const std::string& dir) { std::system(("rm -rf '" + dir + "'").c_str()); }

// What every conversion must leave, ours or the C API's: the repack records carried, the
// reserved administrator added, the backup beside it.
void expectConverted(const std::string& run) {
    sqlite3* h = nullptr;
    check(sqlite3_open_v2((run + "/vantrelw.mdb").c_str(), &h, SQLITE_OPEN_READONLY, nullptr), h);
    sqlite3_stmt* s = nullptr;
    check(
        sqlite3_prepare_v2(h,
                           "SELECT (SELECT count(*) FROM vantrel WHERE dunit2 = 100), (SELECT count(*) FROM \"user\"), "
                           "(SELECT count(*) FROM sqlite_master WHERE type = 'index')",
                           -1, &s, nullptr),
        h);
    sqlite3_step(s);
    const bool ok = sqlite3_column_int64(s, 0) == kRepackRows && sqlite3_column_int64(s, 1) == 1 &&
                    sqlite3_column_int64(s, 2) == 5 && ::access((run + "/oldvantrel.mdb").c_str(), F_OK) == 0;
    sqlite3_finalize(s);
    sqlite3_close(h);
    if (!ok) {
        std::fprintf(stderr, "the conversion in %s did not carry every row\n", run.c_str());
        std::exit(5);
    }
}

// A folder of its own with the earlier database and the template, as a pharmacy has them;
// a conversion left there before is checked first.
std::string layInConversion(const std::string& dir, const char* name) {
    const std::string run = dir + "/" + name;
    if (::access((run + "/oldvantrel.mdb").c_str(), F_OK) == 0) expectConverted(run);
    removeTree(run);
    ::mkdir(run.c_str(), 0755);
    copyFile(dir + "/earlier.mdb", run + "/vantrelw.mdb", false);
    copyFile(dir + "/empty.mdb", run + "/newvantrelw.mdb", false);
    return run;
}

// ---- the C API side ----

namespace capi {

// What the layer's code page gives each byte, as UTF-8; made once, before any timing.
std::vector<std::string> cp874Utf8() {
    std::vector<std::string> table(256);
    for (int b = 0; b < 256; ++b) table[b] = QString(vw::cp874::charOf(static_cast<quint8>(b))).toUtf8().toStdString();
    return table;
}

struct DbfField {
    std::string name;
    char type;
    int length, offset;
};

// The DOS import: the file read whole and checked as the layer checks it, the five fields
// decoded and carried, the codes pharm holds skipped, one transaction.
void dosImport(const std::string& dbfPath, const std::string& dbPath, const std::vector<std::string>& cp874) {
    std::vector<unsigned char> d;
    {
        FILE* f = std::fopen(dbfPath.c_str(), "rb");
        if (!f) die("open", dbfPath);
        std::fseek(f, 0, SEEK_END);
        d.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(d.data(), 1, d.size(), f) != d.size()) die("read", dbfPath);
        std::fclose(f);
    }
    const long long count = d[4] | d[5] << 8 | d[6] << 16 | static_cast<long long>(d[7]) << 24;
    const int header = d[8] | d[9] << 8, record = d[10] | d[11] << 8;
    std::vector<DbfField> fields;
    int offset = 1;
    for (int p = 32; p < header && d[p] != '\r'; p += 32) {
        std::string name(reinterpret_cast<const char*>(&d[p]), strnlen(reinterpret_cast<const char*>(&d[p]), 11));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fields.push_back({name, static_cast<char>(d[p + 11]), d[p + 16], offset});
        offset += d[p + 16];
    }
    const long long size = static_cast<long long>(d.size());
    if (count > (size - header) / record || size - header - count * record >= record) std::exit(3);
    for (long long r = 0; r < count; ++r)
        if (d[header + r * record] != ' ' && d[header + r * record] != '*') std::exit(3);
    auto field = [&](const char* name) {
        for (const DbfField& f : fields)
            if (f.name == name) return &f;
        std::exit(3);
    };
    const DbfField *fCode = field("dcode"), *fName = field("dname"), *fBott = field("bott"), *fPack = field("pack"),
                   *fDefa = field("defa");

    sqlite3* h = nullptr;
    check(sqlite3_open_v2(dbPath.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), h);
    check(sqlite3_exec(h, "PRAGMA cache_size = -16384; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    std::unordered_set<std::string> codes;
    auto fold = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return s;
    };
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, "SELECT dcode FROM pharm WHERE dcode IS NOT NULL", -1, &s, nullptr), h);
    while (sqlite3_step(s) == SQLITE_ROW) codes.insert(fold(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
    sqlite3_finalize(s);
    check(sqlite3_prepare_v2(h, "INSERT INTO pharm (dcode, dname, dbott, dpack, ddefa) VALUES (?, ?, ?, ?, ?)", -1, &s,
                             nullptr),
          h);
    std::string text;
    auto decode = [&](const unsigned char* rec, const DbfField* f) -> const std::string& {
        int n = f->length;
        while (n > 0 && (rec[f->offset + n - 1] == ' ' || rec[f->offset + n - 1] == 0)) --n;
        text.clear();
        for (int i = 0; i < n; ++i) text += cp874[rec[f->offset + i]];
        return text;
    };
    auto number = [](const unsigned char* rec, const DbfField* f, bool* ok) {
        char buf[32];
        const int n = std::min(f->length, 31);
        std::memcpy(buf, rec + f->offset, static_cast<size_t>(n));
        buf[n] = 0;
        char* end = nullptr;
        const double v = std::strtod(buf, &end);
        while (end && *end == ' ') ++end;
        *ok = end != buf && end && *end == 0;
        return v;
    };
    // A text as the blank rule stores it; a text longer than its column fails the column's
    // check, as the layer's rows do.
    auto bindCarried = [&](int i, const std::string& t) {
        if (t.empty()) return sqlite3_bind_text(s, i, " ", 1, SQLITE_STATIC) == SQLITE_OK;
        return sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    };
    for (long long r = 0; r < count; ++r) {
        const unsigned char* rec = &d[static_cast<size_t>(header + r * record)];
        if (rec[0] == '*') continue;
        const std::string code = decode(rec, fCode);
        if (code.empty()) continue;
        std::string key = fold(code);
        if (codes.count(key)) continue;
        bool stored = bindCarried(1, code) && bindCarried(2, decode(rec, fName));
        bool ok = false;
        double bott = number(rec, fBott, &ok);
        sqlite3_bind_double(s, 3, ok ? std::round(bott) : 0.0);
        stored = stored && bindCarried(4, decode(rec, fPack));
        const double defa = number(rec, fDefa, &ok);
        if (ok) sqlite3_bind_double(s, 5, defa);
        else sqlite3_bind_null(s, 5);
        if (stored && sqlite3_step(s) == SQLITE_DONE) codes.insert(std::move(key));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
}

struct Table {
    std::string name;
    std::vector<std::pair<std::string, bool>> fields;  // name, carried as a number
};

// The six tables and their fields, taken from the conversion's own list before any timing.
std::vector<Table> carriedTables() {
    std::vector<Table> out;
    for (const auto& t : vw::migration::CarriedTables()) {
        Table c{t.table, {}};
        for (const auto& f : t.fields) c.fields.push_back({f.name, f.how == vw::migration::Carry::Number});
        out.push_back(std::move(c));
    }
    return out;
}

std::string quickCheck(sqlite3* h) {
    check(sqlite3_exec(h, "PRAGMA ignore_check_constraints = ON; PRAGMA mmap_size = 268435456", nullptr, nullptr,
                       nullptr),
          h);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &s, nullptr), h);
    std::string verdict = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    check(sqlite3_exec(h, "PRAGMA mmap_size = 0; PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr), h);
    return verdict;
}

long long rows(sqlite3* h, const std::string& table) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &s, nullptr), h);
    sqlite3_step(s);
    const long long n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

sqlite3* openDb(const std::string& path, int flags) {
    sqlite3* h = nullptr;
    check(sqlite3_open_v2(path.c_str(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr), h);
    sqlite3_busy_timeout(h, 5000);
    return h;
}

// One table's rows read and carried row by row, the columns named, into the same table of
// h; with indexesAfter, the table's indexes are dropped first and built once the rows are in.
void copyRows(sqlite3* old, sqlite3* h, const Table& t, bool indexesAfter) {
    std::vector<std::string> indexes, names;
    if (indexesAfter) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(
                  h, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ?",
                  -1, &s, nullptr),
              h);
        sqlite3_bind_text(s, 1, t.name.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            indexes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
    }
    for (const std::string& index : names)
        check(sqlite3_exec(h, ("DROP INDEX \"" + index + "\"").c_str(), nullptr, nullptr, nullptr), h);
    std::string columns, marks;
    for (const auto& [name, number] : t.fields) {
        columns += (columns.empty() ? "\"" : ",\"") + name + "\"";
        marks += marks.empty() ? "?" : ",?";
    }
    sqlite3_stmt *read = nullptr, *write = nullptr;
    check(sqlite3_prepare_v2(old, ("SELECT " + columns + " FROM \"" + t.name + "\" ORDER BY rowid").c_str(), -1, &read,
                             nullptr),
          old);
    check(sqlite3_prepare_v2(h, ("INSERT INTO \"" + t.name + "\" (" + columns + ") VALUES (" + marks + ")").c_str(), -1,
                             &write, nullptr),
          h);
    const int n = static_cast<int>(t.fields.size());
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            const int type = sqlite3_column_type(read, i);
            if (t.fields[i].second) {
                // A number rounded through hundredths to a whole one; Null and texts that
                // are no number as 0.
                double v = 0;
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) v = sqlite3_column_double(read, i);
                else if (type == SQLITE_TEXT)
                    v = std::strtod(reinterpret_cast<const char*>(sqlite3_column_text(read, i)), nullptr);
                if (v != std::floor(v)) v = std::round(std::round(v * 100) / 100);
                sqlite3_bind_double(write, i + 1, v + 0.0);
            } else if (type == SQLITE_NULL || sqlite3_column_bytes(read, i) == 0) {
                sqlite3_bind_text(write, i + 1, " ", 1, SQLITE_STATIC);
            } else if (type == SQLITE_TEXT) {
                // Its length is the new column's check, as it is for the layer's rows.
                sqlite3_bind_text(write, i + 1, reinterpret_cast<const char*>(sqlite3_column_text(read, i)),
                                  sqlite3_column_bytes(read, i), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            }
        }
        check(sqlite3_step(write), h);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    for (const std::string& sql : indexes) check(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), h);
}

// The conversion's work: the backup, the live file copied while no one can commit to it,
// flushed and linked to its name, checked with its row counts; the template copied and flushed; the rows read from the
// backup and carried row by row, the columns named, into the new tables, whose indexes are built after the rows in the
// same transaction; the reserved administrator; the check of the new file, its flush and the rename.
void convert(const std::string& folder, const std::vector<Table>& tables) {
    const std::string live = folder + "/vantrelw.mdb", backup = folder + "/oldvantrel.mdb",
                      copy = folder + "/.backup.tmp", tmp = folder + "/.new.tmp";
    sqlite3* current = openDb(live, SQLITE_OPEN_READWRITE);
    check(sqlite3_exec(current, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), current);
    copyFile(live, copy, true);
    check(sqlite3_exec(current, "ROLLBACK", nullptr, nullptr, nullptr), current);
    if (::link(copy.c_str(), backup.c_str()) != 0) die("link", backup);
    ::unlink(copy.c_str());
    syncPath(folder);
    sqlite3* old = openDb(backup, SQLITE_OPEN_READONLY);
    if (quickCheck(old) != "ok") std::exit(4);
    for (const Table& t : tables)
        if (rows(old, t.name) != rows(current, t.name)) std::exit(4);
    sqlite3_close(current);

    copyFile(folder + "/newvantrelw.mdb", tmp, true);
    sqlite3* h = openDb(tmp, SQLITE_OPEN_READWRITE);
    check(sqlite3_exec(h, "PRAGMA cache_size = -16384; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    for (const Table& t : tables) copyRows(old, h, t, true);
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(h, "SELECT count(*) FROM \"user\" WHERE username = 'tavlen'", -1, &s, nullptr), h);
        sqlite3_step(s);
        const bool there = sqlite3_column_int64(s, 0) > 0;
        sqlite3_finalize(s);
        if (!there)
            check(sqlite3_exec(h, "INSERT INTO \"user\" (username, level) VALUES ('tavlen', 2)", nullptr, nullptr,
                               nullptr),
                  h);
        check(sqlite3_exec(
                  h, "SELECT count(*) FROM \"user\" WHERE level = 2 AND password IS NOT NULL AND trim(password) <> ''",
                  nullptr, nullptr, nullptr),
              h);
    }
    check(sqlite3_exec(h, "COMMIT; PRAGMA cache_size = -2000", nullptr, nullptr, nullptr), h);
    if (quickCheck(h) != "ok") std::exit(4);
    sqlite3_close(h);
    sqlite3_close(old);
    syncPath(tmp);
    if (::rename(tmp.c_str(), live.c_str()) != 0) die("rename", live);
    syncPath(folder);
}

// The yardstick of the copy alone: the rows of the six tables read from the earlier database
// and inserted row by row, the columns named, into a copy of the template as it is (its
// indexes kept up to date), in one transaction; no backup, no check, no flush.
void plainCopy(const std::string& folder, const std::vector<Table>& tables) {
    copyFile(folder + "/newvantrelw.mdb", folder + "/copy.mdb", false);
    sqlite3* old = openDb(folder + "/vantrelw.mdb", SQLITE_OPEN_READONLY);
    sqlite3* h = openDb(folder + "/copy.mdb", SQLITE_OPEN_READWRITE);
    check(sqlite3_exec(h, "PRAGMA cache_size = -16384; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
    for (const Table& t : tables) copyRows(old, h, t, false);
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
    sqlite3_close(old);
}

}  // namespace capi

// ---- our side ----

void ourDosImport(const QString& dbf, const QString& target) {
    auto d = db::Database::open(target);
    const auto r = vw::migration::ImportDosDrugs(d, vw::migration::DbfTable::open(dbf));
    d.close();
    if (r.added != kDosRows) std::exit(2);
}

void ourConversion(const QString& folder) {
    const auto r = vw::migration::ConvertToVersion21(folder);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
        std::exit(2);
    }
}

int single(const char* what, const std::string& dir) {
    vw::RecordingSink sink;
    vw::setMessageSink(&sink);
    const std::string name = std::string(what) + "-" + std::to_string(::getpid());
    if (std::strncmp(what, "dos", 3) == 0) {
        const std::string target = dir + "/" + name + ".mdb";
        copyFile(dir + "/empty.mdb", target, false);
        if (std::strcmp(what, "dos") == 0)
            ourDosImport(QString::fromStdString(dir + "/VANTREL2.DBF"), QString::fromStdString(target));
        else capi::dosImport(dir + "/VANTREL2.DBF", target, capi::cp874Utf8());
        ::unlink(target.c_str());
        return 0;
    }
    const std::string run = layInConversion(dir, name.c_str());
    if (std::strcmp(what, "copy-c") == 0) {
        capi::plainCopy(run, capi::carriedTables());
    } else {
        if (std::strcmp(what, "convert") == 0) ourConversion(QString::fromStdString(run));
        else capi::convert(run, capi::carriedTables());
        expectConverted(run);
    }
    removeTree(run);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "prepare") == 0) {
        prepare(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3) {
        for (const char* what : {"dos", "dos-c", "convert", "convert-c", "copy-c"})
            if (std::strcmp(argv[1], what) == 0) return single(what, argv[2]);
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [ROUNDS] | prepare DIR | dos|dos-c|convert|convert-c|copy-c DIR\n", argv[0]);
        return 2;
    }
    const int rounds = argc == 2 ? std::atoi(argv[1]) : 5;
    vw::RecordingSink sink;
    vw::setMessageSink(&sink);
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    prepare(tmp.path());
    const auto cp874 = capi::cp874Utf8();
    const auto tables = capi::carriedTables();

    // 1. The DOS import, into a fresh copy of the empty database each time.
    const std::string target = dir + "/import.mdb";
    const auto lay = [&] { copyFile(dir + "/empty.mdb", target, false); };
    const auto dos = bench::inTurns(
        rounds,
        {
            {lay, [&] { ourDosImport(QString::fromStdString(dir + "/VANTREL2.DBF"), QString::fromStdString(target)); }},
            {lay, [&] { capi::dosImport(dir + "/VANTREL2.DBF", target, cp874); }},
        });
    std::printf("DOS import of 50,000 drugs from a .dbf (read and checked, duplicate check, one transaction)\n");
    bench::print("ours", dos[0]);
    bench::print("C API, the same work", dos[1]);
    bench::print("ours / C API, round by round", bench::ratios(dos[0], dos[1]), "x");

    // 2. The conversion of the earlier database in a folder laid in afresh each time.
    std::string run;
    const auto layRun = [&] { run = layInConversion(dir, "run"); };
    const auto conv = bench::inTurns(rounds, {
                                                 {layRun, [&] { ourConversion(QString::fromStdString(run)); }},
                                                 {layRun, [&] { capi::convert(run, tables); }},
                                                 {layRun, [&] { capi::plainCopy(run, tables); }},
                                             });
    std::printf(
        "Conversion of 200,000 repack records (backup, its check, the copy in one transaction, check, "
        "flush, rename)\n");
    bench::print("ours", conv[0]);
    bench::print("C API, the same work", conv[1]);
    bench::print("C API, the rows alone copied row by row", conv[2]);
    bench::print("ours / C API the same work, round by round", bench::ratios(conv[0], conv[1]), "x");
    bench::print("ours / the rows alone, round by round", bench::ratios(conv[0], conv[2]), "x");
    return 0;
}
