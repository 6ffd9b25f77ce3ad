/*
 * Opens SQLite files and offers tables, queries, transactions and field changes on top of them,
 * reporting errors by Jet number. Database methods pass through live(), which yields the shared
 * Connection or raises, and then run SQL through Stmt, which borrows prepared statements from that
 * connection's cache. Changes to a stored table's fields mostly end in TableDef::alter, which
 * rebuilds the whole table inside a savepoint. Saved queries are views: the tokenizer and
 * selectShape decide whether a query shows one table's rows unchanged, and if so withRowId adds
 * the row id to it. Statements must be finished before the schema under them changes.
 */
#include "database.h"

#include "connection.h"
#include "platform/core/number_text.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace vw::db {

namespace detail {

Connection::~Connection() { close(); }

// Can be called more than once, and the destructor calls it again: the second time the caches are
// empty and db is null. The null db is also what makes later Stmt constructors and live() raise
// ObjectInvalid.
void Connection::close() {
    // A statement still in use up the stack is finalized by its user; the engine closes the
    // connection once the last one goes.
    for (const auto& e : std::as_const(cache))
        if (e.busy == 0) sqlite3_finalize(e.stmt);
    // Emptying the cache hands the busy statements over to their users: ~Stmt no longer finds its
    // entry here and finalizes the statement itself. sqlite3_close_v2 allows for that and keeps
    // the closed connection alive until the last statement is finalized.
    cache.clear();
    fieldCache.clear();
    shapeCache.clear();
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    transDepth = 0;
}

// Doubles the quotes inside the name, so that a"b becomes "a""b" and any name stays one identifier
// in the SQL built here. Values go through bind() instead.
QString quoteId(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// With cached set, an idle statement of exactly the same text is reused, and its busy count marks
// it as taken until ~Stmt gives it back. If preparing fails the constructor throws, so the
// destructor does not run; s_ holds no statement by then.
Stmt::Stmt(Connection& c, const QString& sql, bool cached) : c_(c), cached_(cached), sql_(sql) {
    if (!c.db) raiseJet(jet::ObjectInvalid);
    if (cached) {
        auto it = c.cache.find(sql);
        if (it != c.cache.end()) {
            if (it->busy == 0) {
                ++it->busy;
                s_ = it->stmt;
                return;
            }
            // The same text already in use up the stack: this one gets a statement of its own.
            cached_ = false;
        }
    }
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is compiled: the null last argument drops whatever
    // follows it.
    const int rc = sqlite3_prepare_v2(c.db, utf8.constData(), static_cast<int>(utf8.size()), &s_, nullptr);
    if (rc != SQLITE_OK) {
        s_ = nullptr;
        raiseSqlite(c.db, rc, c.path, sql);
    }
    // A statement that found its text already in use has cached_ cleared above, so it does not
    // overwrite the entry of the one still running. The sweep starts when 65 entries are held and
    // removes every idle one, not just the oldest.
    if (cached_) {
        if (c.cache.size() > 64) {
            // Only statements nobody is using go; one still stepping up the stack stays.
            for (auto it = c.cache.begin(); it != c.cache.end();) {
                if (it->busy == 0) {
                    sqlite3_finalize(it->stmt);
                    it = c.cache.erase(it);
                } else {
                    ++it;
                }
            }
        }
        c.cache.insert(sql, Connection::Cached{s_, 1});
    }
}

Stmt::~Stmt() {
    if (!s_) return;
    if (cached_) {
        // Looked up again: the hash may have moved the slot, and a close leaves a statement
        // in use to its user.
        auto it = c_.cache.find(sql_);
        // The pointer is compared as well as the text, because after a close the entry may be gone
        // or belong to another statement. Reset ends the read and its lock; clearing the bindings
        // keeps old values from showing up in the next use.
        if (it != c_.cache.end() && it->stmt == s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
            --it->busy;
            return;
        }
    }
    sqlite3_finalize(s_);
}

// Parameters are numbered from 1. Values are stored by their Qt type, and types without a case of
// their own go in as text, so a date, for example, is written in the form that QVariant::toString
// gives it.
void Stmt::bind(int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (isNull(v)) {
        rc = sqlite3_bind_null(s_, index);
    } else {
        switch (v.typeId()) {
        // True is stored as -1 and false as 0, the Jet convention, so SQL that compares a flag
        // with 1 does not find rows written here.
        case QMetaType::Bool: rc = sqlite3_bind_int64(s_, index, v.toBool() ? -1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::UChar: rc = sqlite3_bind_int64(s_, index, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(s_, index, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine take its own copy during the call. It is needed
            // because the local buffer is gone when this block ends, before the statement is
            // stepped; the text case below relies on the same.
            rc = sqlite3_bind_blob64(s_, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(s_, index, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    // SQLITE_RANGE means the statement has no parameter of this number. This is how bindAll()
    // fails when it is given more values than the statement takes.
    if (rc == SQLITE_RANGE) raiseJet(jet::TooFewParameters, QString::number(index));
    if (rc != SQLITE_OK) raiseSqlite(c_.db, rc, c_.path, sql_);
}

// Binds the values to consecutive parameters starting at first; those before it are the caller's
// to bind. The count is checked before anything is bound: with 3 parameters, first = 2 and one
// value, 3 - 1 = 2 are expected and the error reports 1 missing.
void Stmt::bindAll(const QVariantList& values, int first) {
    const int expected = sqlite3_bind_parameter_count(s_);
    if (expected - (first - 1) > values.size())
        raiseJet(jet::TooFewParameters, QString::number(expected - (first - 1) - values.size()));
    for (int i = 0; i < values.size(); ++i) bind(first + i, values[i]);
}

bool Stmt::next() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Reset first so that the error text is the statement's own.
    raiseSqlite(c_.db, rc, c_.path, sql_);
}

// Steps to the end and drops any rows. Going all the way matters for statements that return rows
// as well as acting, since they are complete only when the engine says done.
void Stmt::run() {
    while (next()) {
    }
}

// The value is copied out, so it stays valid after the next step or after the statement is gone.
// NULL comes back as an invalid QVariant, and integers as 64-bit whatever type was bound: a flag
// written as true reads back as the number -1.
QVariant Stmt::column(int i) const {
    switch (sqlite3_column_type(s_, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s_, i));
    case SQLITE_TEXT: {
        // The text is fetched before its length: fetching may convert the value to UTF-8, and
        // sqlite3_column_bytes then counts the bytes of the converted form.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(s_, i)));
    }
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(sqlite3_column_blob(s_, i));
        return QVariant(QByteArray(b, sqlite3_column_bytes(s_, i)));
    }
    default: return QVariant();
    }
}

void exec(Connection& c, const QString& sql, const QVariantList& params) {
    Stmt s(c, sql, !params.isEmpty());
    s.bindAll(params);
    s.run();
}

// The engine raises this number whenever the schema changes, also when another connection changed
// it, which is what lets tableFields() notice that its cache is out of date.
int schemaVersion(Connection& c) {
    Stmt s(c, QStringLiteral("PRAGMA schema_version"));
    return s.next() ? static_cast<int>(s.columnInt(0)) : 0;
}

// Looks up tables and views together, as they share one set of names in SQLite; callers that want
// one sort must test kind. Case is ignored for ASCII letters, and storedName receives the spelling
// in the file. Internal names are reported as not found even when the object exists. The output
// pointers may be null and are left alone on failure.
bool findObject(Connection& c, const QString& name, QString* storedName, QString* kind) {
    if (isInternalName(name)) return false;
    Stmt s(c, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name = ?1 COLLATE NOCASE"));
    s.bind(1, name);
    if (!s.next()) return false;
    if (storedName) *storedName = s.column(0).toString();
    if (kind) *kind = s.column(1).toString();
    return true;
}

// Reads a table's columns, or returns them from a cache that holds for one schema version. The key
// is in lower case, so different spellings of a table share one entry. An unknown table gives an
// empty list, not an error, and that is cached too.
std::vector<FieldDef> tableFields(Connection& c, const QString& table) {
    const int version = schemaVersion(c);
    if (version != c.fieldCacheSchema) {
        c.fieldCache.clear();
        c.fieldCacheSchema = version;
    }
    const QString key = table.toLower();
    if (auto it = c.fieldCache.constFind(key); it != c.fieldCache.constEnd()) return it.value();
    std::vector<FieldDef> out;
    Stmt s(c, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"));
    s.bind(1, table);
    while (s.next()) {
        // A nonzero hidden value marks generated columns and the hidden columns of virtual tables.
        // They are left out because they cannot be written like ordinary fields.
        if (s.columnInt(5) != 0) continue;
        const QString name = s.column(0).toString();
        if (isInternalName(name)) continue;
        out.push_back(fieldFromDeclaration(name, s.column(1).toString(), s.columnInt(2) != 0, s.column(3),
                                           s.columnInt(4) != 0));
    }
    c.fieldCache.insert(key, out);
    return out;
}

}  // namespace detail

using detail::Connection;
using detail::quoteId;
using detail::Stmt;

QString quoteIdentifier(const QString& name) { return quoteId(name); }

// Names with these prefixes are kept out of the table, query and field lists, cannot be looked up,
// and are refused for new tables and fields. That leaves the __vw names free for the work done
// here, such as the temporary table in alter().
bool isInternalName(const QString& name) {
    return name.startsWith(QLatin1String("__vw"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// Builds a LIKE pattern for text that starts with what was typed, with the wildcards in it made
// literal: 5% becomes 5\%%. SQLite has no escape character by default, so the query must add
// ESCAPE '\' for the pattern to work.
QString likePrefix(const QString& typed) {
    QString out;
    out.reserve(typed.size() + 1);
    for (QChar ch : typed) {
        if (ch == u'\\' || ch == u'%' || ch == u'_') out += u'\\';
        out += ch;
    }
    return out + u'%';
}

namespace {

// Memory statistics cost a global lock on every allocation; nothing here reads them.
// Must run before the library initialises, so it runs when the program loads.
const int kEngineConfigured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return 0;
}();

// Thai dictionary order for lists ordered by a Thai text (ORDER BY col COLLATE thai): leading
// vowels sort by the consonant that follows, as a Thai reader expects. Only queries name it;
// no stored column or index does, so other SQLite tools still open the file.
// Most comparisons in a sort are between neighbours that first differ in a plain letter or
// digit ("... 5 มก." against "... 10 มก."): there the collator's order is known, digits before
// letters, letters alphabetical whatever their case, and the first such difference decides
// whatever follows, as every level below the first only breaks ties. The text before it is the
// same (ASCII letters but for case), so it weighs the same; no contraction ends in a plain
// letter or digit. Anything else goes to the collator.
int asciiRank(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    return -1;
}

unsigned char foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The engine passes lengths in bytes and text that need not end in a zero, so n1 and n2 must be
// used throughout. The loop skips the common start byte by byte and may stop inside a multi-byte
// character; that is harmless, as such bytes have no rank and the pair goes to the collator.
int thaiCompare(void* arg, int n1, const void* a, int n2, const void* b) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    const int n = std::min(n1, n2);
    int i = 0;
    while (i < n && (p[i] == q[i] || (p[i] < 0x80 && q[i] < 0x80 && foldAscii(p[i]) == foldAscii(q[i])))) ++i;
    // For "5 มก." against "10 มก." the ranks are 5 and 1, so the result is 1 and the 10 sorts
    // first: digits are compared one by one, not as numbers. If one text is the start of the
    // other, or both are equal, i reaches n and the collator decides.
    if (i < n) {
        const int x = asciiRank(p[i]), y = asciiRank(q[i]);
        if (x >= 0 && y >= 0) return x < y ? -1 : 1;  // differ, as they are not equal but for case
    }
    const auto* coll = static_cast<const QCollator*>(arg);
    return coll->compare(QString::fromUtf8(static_cast<const char*>(a), n1),
                         QString::fromUtf8(static_cast<const char*>(b), n2));
}

void registerThaiCollation(sqlite3* db) {
    // Made when a statement first names it: building the collator costs more than a short
    // connection's whole read.
    sqlite3_collation_needed(db, nullptr, [](void*, sqlite3* h, int, const char* name) {
        if (qstricmp(name, "thai") != 0) return;
        auto* coll = new QCollator(QLocale(QLocale::Thai, QLocale::Thailand));
        coll->setCaseSensitivity(Qt::CaseInsensitive);
        // The collator passes to the engine, which calls the last function to delete it when the
        // collation is dropped or the connection closes. It must therefore not be deleted or
        // shared here.
        sqlite3_create_collation_v2(h, "thai", SQLITE_UTF8, coll, thaiCompare,
                                    [](void* p) { delete static_cast<QCollator*>(p); });
    });
}

// The engine takes an empty file for a new database and would write one into it: a file that
// does not begin with a database header is refused before the engine sees it, and stays as it is.
void requireDatabaseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;  // the engine's own open tells what is wrong
    // The text has 15 characters; the 16th byte is the terminating zero, which belongs to the
    // header as well. The whole header is 100 bytes long, so a shorter file is refused even if it
    // begins correctly.
    static const QByteArray magic("SQLite format 3", 16);
    if (f.read(100).size() < 100 || !f.seek(0) || f.read(16) != magic)
        raiseJet(jet::Unrecognized, QFileInfo(path).absoluteFilePath());
}

// Sets up a freshly opened connection, and the order matters. Extended result codes come first so
// that later errors carry them, and the short wait applies to the probe alone. Any failure leaves
// by exception, with the handle still owned by the connection.
void configure(Connection& c, bool exclusive) {
    (void)kEngineConfigured;
    sqlite3_extended_result_codes(c.db, 1);
    registerThaiCollation(c.db);
    // The first read tells a database file from anything else; a file held exclusively
    // elsewhere is told soon.
    sqlite3_busy_timeout(c.db, 1000);
    {
        // Opening a file does not read it; this query does, and so brings out a damaged, foreign
        // or locked file now. The block finalizes the statement, so that no read is still open
        // when the exclusive lock is taken below.
        Stmt probe(c, QStringLiteral("SELECT count(*) FROM sqlite_master"), false);
        probe.next();
    }
    sqlite3_busy_timeout(c.db, 5000);
    if (exclusive) {
        // The mode alone locks nothing: it tells the engine not to give back locks once it has
        // them. The empty exclusive transaction takes the lock, and after the COMMIT it stays
        // until the connection closes.
        detail::exec(c, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        detail::exec(c, QStringLiteral("BEGIN EXCLUSIVE"));
        detail::exec(c, QStringLiteral("COMMIT"));
    }
}

}  // namespace

Database Database::open(const QString& path, Options options) {
    if (path.trimmed().isEmpty()) raiseJet(jet::InvalidPath, path);
    const QFileInfo fi(path);
    if (!fi.exists()) raiseJet(jet::FileNotFound, path);
    if (fi.isDir()) raiseJet(jet::InvalidPath, path);
    requireDatabaseFile(path);
    auto c = std::make_shared<Connection>();
    c->path = fi.absoluteFilePath();
    // SQLITE_OPEN_NOMUTEX turns off the engine's own locking around the connection, so one
    // connection, with the Database copies that share it, must not be used by two threads at the
    // same time.
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(c->path).constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The engine usually returns a handle even when opening fails, and it has to be closed.
        // The error is then raised without a handle, from the result code alone.
        if (h) sqlite3_close_v2(h);
        raiseSqlite(nullptr, rc, c->path);
    }
    c->db = h;
    try {
        configure(*c, options.exclusive);
    } catch (const Error& e) {
        c->close();
        // A lock met at this point means that another user held the file through the whole wait,
        // so it is reported as opened exclusively and not as an ordinary lock.
        if (e.number() == jet::Locked) raiseJet(jet::OpenedExclusively, path);
        throw;
    }
    return Database(std::move(c));
}

Database createDatabase(const QString& path) {
    // Any existing file is refused, whatever it holds, so that creating a database cannot add to
    // or replace one.
    if (QFileInfo::exists(path)) raiseJet(jet::DatabaseExists);
    auto c = std::make_shared<Connection>();
    c->path = QFileInfo(path).absoluteFilePath();
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(c->path).constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (h) sqlite3_close_v2(h);
        raiseSqlite(nullptr, rc, c->path);
    }
    c->db = h;
    configure(*c, false);
    // Make it a real file at once, so that it can be opened by path.
    detail::exec(*c, QStringLiteral("PRAGMA user_version = 1"));
    return Database(std::move(c));
}

// The gate for methods that need the engine. A Database that never had a connection raises
// ObjectNotSet, one whose connection was closed raises ObjectInvalid. The reference is good as
// long as conn_ keeps the connection.
Connection& Database::live() const {
    if (!conn_) raiseObjectNotSet();
    if (!conn_->db) raiseJet(jet::ObjectInvalid);
    return *conn_;
}

bool Database::isOpen() const { return conn_ && conn_->db; }

// Closes the connection itself, so other Database and TableDef objects on the same connection find
// it closed too. conn_ stays set: name() still gives the path afterwards, while live() raises.
void Database::close() {
    if (conn_) conn_->close();
}

QString Database::name() const { return conn_ ? conn_->path : QString(); }

sqlite3* Database::handle() const { return live().db; }

int Database::execute(const QString& sql, const QVariantList& params) const {
    Connection& c = live();
    Stmt s(c, sql, !params.isEmpty());
    s.bindAll(params);
    s.run();
    return sqlite3_changes(c.db);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    Connection& c = live();
    Stmt s(c, sql, true);
    s.bindAll(params);
    // No row and a NULL in the first column both come back as an invalid QVariant, so a caller
    // cannot tell them apart. Further rows are ignored; ~Stmt resets the statement and ends the
    // read.
    return s.next() ? s.column(0) : QVariant();
}

QStringList Database::tableNames() const {
    Connection& c = live();
    QStringList out;
    // The order is that in which the entries were added to sqlite_master. alter() makes a table's
    // entry anew, so a rebuilt table moves to the end of this list.
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (s.next()) {
        const QString n = s.column(0).toString();
        if (!isInternalName(n)) out << n;
    }
    return out;
}

QStringList Database::queryNames() const {
    Connection& c = live();
    QStringList out;
    Stmt s(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
    while (s.next()) {
        const QString n = s.column(0).toString();
        if (!isInternalName(n)) out << n;
    }
    return out;
}

bool Database::hasTable(const QString& name) const {
    QString kind;
    return detail::findObject(live(), name, nullptr, &kind) && kind == QLatin1String("table");
}

bool Database::hasQuery(const QString& name) const {
    QString kind;
    return detail::findObject(live(), name, nullptr, &kind) && kind == QLatin1String("view");
}

QString Database::storedName(const QString& name) const {
    QString stored;
    return detail::findObject(live(), name, &stored, nullptr) ? stored : QString();
}

TableDef Database::tableDef(const QString& name) const {
    QString stored, kind;
    if (!detail::findObject(live(), name, &stored, &kind) || kind != QLatin1String("table"))
        raiseJet(jet::ItemNotFound);
    return TableDef(*this, stored, true);
}

// Nothing is written yet: the definition gathers its fields in pending_ until appendTableDef()
// creates the table. live() is called for its checks alone, so that a closed database is reported
// here and not later.
TableDef Database::createTableDef(const QString& name) const {
    live();
    return TableDef(*this, name, false);
}

// All checks come before the CREATE, so a refused definition is unchanged and can be corrected and
// tried again. A view of the same name counts as taken too. On success def turns into a stored
// table, and its fields() then reads the database instead of pending_.
void Database::appendTableDef(TableDef& def) const {
    Connection& c = live();
    if (def.stored_) raiseJet(jet::TableExists, def.name_);
    if (def.name_.trimmed().isEmpty() || isInternalName(def.name_)) raiseJet(jet::InvalidName, def.name_);
    if (detail::findObject(c, def.name_, nullptr, nullptr)) raiseJet(jet::TableExists, def.name_);
    if (def.pending_.empty()) raiseJet(jet::NoFieldDefined);
    QStringList cols;
    for (const FieldDef& f : def.pending_) cols << columnSql(f);
    // Both parts go into one arg() call, which fills all places in a single pass. With chained
    // calls a name containing %2 would itself be taken for a place to fill.
    detail::exec(c, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteId(def.name_), cols.join(QStringLiteral(", "))));
    def.stored_ = true;
    def.pending_.clear();
}

void Database::deleteTableDef(const QString& name) const {
    Connection& c = live();
    QString stored, kind;
    if (!detail::findObject(c, name, &stored, &kind) || kind != QLatin1String("table")) raiseJet(jet::ItemNotFound);
    detail::exec(c, QStringLiteral("DROP TABLE %1").arg(quoteId(stored)));
}

namespace detail {

namespace {

bool isWordChar(QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch.unicode() > 127; }

}  // namespace

// Splits SQL into tokens, dropping spaces and comments. Each token keeps its offset in the text,
// which withRowId() needs for inserting. For a.[b c] the result is Word a at 0, Other . at 1 and
// Name [b c] at 2. Quotes stay in the token text, so a '(' inside a string is not mistaken for a
// parenthesis by the code that compares texts.
std::vector<SqlToken> tokenizeSql(const QString& s) {
    std::vector<SqlToken> out;
    const int n = static_cast<int>(s.size());
    int i = 0;
    while (i < n) {
        const QChar ch = s[i];
        if (ch.isSpace()) {
            ++i;
        } else if (ch == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (ch == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (ch == u'\'' || ch == u'"' || ch == u'`') {
            // A doubled quote stands for itself.
            int j = i + 1;
            while (j < n) {
                if (s[j] == ch) {
                    if (j + 1 < n && s[j + 1] == ch) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // At a closing quote j points to it, and j + 1 is the first character after the token.
            // Without one j equals n, and the limit keeps the token, and the next i, within the
            // text.
            const int end = std::min(j + 1, n);
            out.push_back({ch == u'\'' ? SqlToken::String : SqlToken::Name, s.mid(i, end - i), i});
            i = end;
        } else if (ch == u'[') {
            int j = s.indexOf(u']', i);
            const int end = j < 0 ? n : j + 1;
            out.push_back({SqlToken::Name, s.mid(i, end - i), i});
            i = end;
        } else if (isWordChar(ch)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            // A run that starts with a digit is Other, so that a number is not taken for a table
            // name or an alias.
            out.push_back({ch.isDigit() ? SqlToken::Other : SqlToken::Word, s.mid(i, j - i), i});
            i = j;
        } else {
            out.push_back({SqlToken::Other, QString(ch), i});
            ++i;
        }
    }
    return out;
}

namespace {

// The kind is tested as well as the text, so a quoted [from] is a name and does not count as the
// keyword.
bool isWord(const SqlToken& t, const char* w) {
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(const SqlToken& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (isWord(t, w)) return true;
    return false;
}

// The index of the ")" that closes the "(" at open, or the end.
size_t closing(const std::vector<SqlToken>& t, size_t open) {
    int depth = 0;
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].text == QLatin1String("(")) ++depth;
        else if (t[k].text == QLatin1String(")") && --depth == 0) return k;
    }
    return t.size();
}

// Arguments of the call whose "(" is at open, counted at its own level.
int argumentCount(const std::vector<SqlToken>& t, size_t open) {
    const size_t close = closing(t, open);
    if (close == open + 1) return 0;
    int depth = 0, args = 1;
    for (size_t k = open + 1; k < close; ++k) {
        if (t[k].text == QLatin1String("(")) ++depth;
        else if (t[k].text == QLatin1String(")")) --depth;
        else if (depth == 0 && t[k].text == QLatin1String(",")) ++args;
    }
    return args;
}

bool isAggregateCall(const std::vector<SqlToken>& t, size_t k) {
    if (k + 1 >= t.size() || t[k + 1].text != QLatin1String("(")) return false;
    if (isAnyWord(t[k], {"count", "sum", "avg", "total", "group_concat", "string_agg"})) return true;
    // min and max of several arguments are plain functions; of one, aggregates.
    return isAnyWord(t[k], {"min", "max"}) && argumentCount(t, k + 1) == 1;
}

}  // namespace

// Tells whether a query is plain, that is, whether each of its rows is one row of a single table
// or view. It walks the tokens from left to right and returns at the first thing that does not
// fit; plain is set only at the end, so each early return means no. The other members may be
// partly filled by then and count only when plain is set.
SelectShape selectShape(const QString& sql) {
    SelectShape shape;
    const auto t = tokenizeSql(sql);
    size_t end = t.size();
    while (end > 0 && t[end - 1].text == QLatin1String(";")) --end;
    if (end == 0 || !isWord(t[0], "select")) return shape;
    shape.select = true;
    size_t i = 1;
    // DISTINCT merges equal rows, so a result row may stand for several rows of the table and has
    // no single row id.
    if (i < end && isWord(t[i], "distinct")) return shape;
    if (i < end && isWord(t[i], "all")) ++i;
    if (i >= end) return shape;
    shape.listStart = t[i].pos;
    // The select list, up to FROM at the top level; subqueries in it are their own business.
    size_t from = end;
    int depth = 0;
    for (size_t k = i; k < end; ++k) {
        const SqlToken& tok = t[k];
        if (tok.text == QLatin1String("(")) {
            if (k + 1 < end && isAnyWord(t[k + 1], {"select", "with", "values"})) {
                // Jumps to the closing parenthesis, so that a FROM or an aggregate inside the
                // subquery is not taken for the outer query's. If it is not closed, k passes the
                // end, no FROM is found and the query is not plain.
                k = closing(t, k);
                continue;
            }
            ++depth;
        } else if (tok.text == QLatin1String(")")) {
            --depth;
        } else if (isAggregateCall(t, k) || isWord(tok, "over")) {
            return shape;
        } else if (depth == 0 && isWord(tok, "from")) {
            from = k;
            break;
        }
    }
    if (from + 1 >= end) return shape;
    // One table, perhaps with its schema and an alias.
    size_t k = from + 1;
    // Accepts a quoted name, or a bare word that is not one of these keywords. In FROM t WHERE x =
    // 1 this keeps WHERE from being taken for an alias of t, while a quoted [order] is still a
    // name.
    auto isName = [&](size_t x) {
        return x < end && (t[x].kind == SqlToken::Name ||
                           (t[x].kind == SqlToken::Word &&
                            !isAnyWord(t[x], {"select", "where", "order", "group", "having", "limit", "union",
                                              "intersect", "except", "join", "inner", "left", "right", "full",
                                              "cross", "natural", "outer", "on", "using", "window", "indexed",
                                              "not", "offset", "as", "values"})));
    };
    if (!isName(k)) return shape;
    QString table = t[k].text;
    ++k;
    if (k + 1 < end && t[k].text == QLatin1String(".") && isName(k + 1)) {
        table = t[k + 1].text;
        k += 2;
    }
    QString alias;
    if (k < end && isWord(t[k], "as")) {
        if (!isName(k + 1)) return shape;
        alias = t[k + 1].text;
        k += 2;
    } else if (isName(k)) {
        alias = t[k].text;
        ++k;
    }
    // Only a filter and an order may follow; anything else makes rows that are not the table's.
    depth = 0;
    for (size_t x = k; x < end; ++x) {
        const SqlToken& tok = t[x];
        if (tok.text == QLatin1String("(")) ++depth;
        else if (tok.text == QLatin1String(")")) --depth;
        else if (depth == 0) {
            // The first token after the table must be WHERE or ORDER, so a comma or a JOIN, which
            // bring in a second table, stop here. The words below are looked for outside
            // parentheses alone: a LIMIT inside an IN (SELECT ...) does not change which rows the
            // outer query returns.
            if (x == k && !isAnyWord(tok, {"where", "order"})) return shape;
            if (isAnyWord(tok, {"group", "having", "limit", "union", "intersect", "except", "window", "join",
                                "offset"}))
                return shape;
        }
    }
    shape.plain = true;
    shape.table = unquote(table);
    shape.qualifier = alias.isEmpty() ? QString() : unquote(alias);
    return shape;
}

// Removes one pair of brackets, double quotes or backquotes, and halves doubled quotes: "a""b"
// becomes a"b. Brackets have no such doubling, which the null QChar marks. Anything else is
// returned as it is, including text in single quotes.
QString unquote(const QString& id) {
    if (id.size() >= 2 && ((id.front() == u'[' && id.back() == u']') || (id.front() == u'"' && id.back() == u'"') ||
                           (id.front() == u'`' && id.back() == u'`'))) {
        const QChar q = id.front() == u'[' ? QChar() : id.front();
        QString body = id.mid(1, id.size() - 2);
        if (!q.isNull()) body.replace(QString(q) + q, QString(q));
        return body;
    }
    return id;
}

// Adds the row id as the first column when the query is plain and reads a table. A plain query
// over a view gets object, kind and plain set, but its text stays the same, as a view has no row
// ids of its own. Otherwise the trimmed text comes back with object and kind untouched.
QString withRowId(Connection& c, QString sql, QString* object, QString* kind, bool* plain) {
    // Trimming must come before selectShape(), because listStart is an offset into exactly the
    // text it was given, and the insertion below uses it.
    sql = sql.trimmed();
    while (sql.endsWith(u';')) sql.chop(1);
    if (plain) *plain = false;
    const SelectShape shape = selectShape(sql);
    if (!shape.plain) return sql;
    QString stored, k;
    if (!findObject(c, shape.table, &stored, &k)) return sql;
    if (object) *object = stored;
    if (kind) *kind = k;
    if (plain) *plain = true;
    // SELECT * FROM Items AS i gets "i".rowid before the star. The alias has to be used when there
    // is one, because SQLite then no longer accepts the table's own name as a qualifier.
    if (k == QLatin1String("table"))
        sql.insert(shape.listStart, QStringLiteral("%1.rowid AS %2, ")
                                        .arg(quoteId(shape.qualifier.isEmpty() ? stored : shape.qualifier),
                                             quoteId(QLatin1String(kRowidColumn))));
    return sql;
}

}  // namespace detail

void Database::createQueryDef(const QString& name, const QString& jetSql) const {
    Connection& c = live();
    if (detail::findObject(c, name, nullptr, nullptr)) raiseJet(jet::ObjectExists, name);
    // A plain selection from one table carries that table's row id, so that rows can be
    // written through the query.
    const QString sql = detail::withRowId(c, jetToSqlite(jetSql), nullptr, nullptr);
    detail::exec(c, QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteId(name), sql));
}

void Database::deleteQueryDef(const QString& name) const {
    Connection& c = live();
    QString stored, kind;
    if (!detail::findObject(c, name, &stored, &kind) || kind != QLatin1String("view")) raiseJet(jet::ItemNotFound);
    detail::exec(c, QStringLiteral("DROP VIEW %1").arg(quoteId(stored)));
}

namespace {
constexpr int kEngineCacheSize = -2000;  // the engine's default, in KiB
}  // namespace

// Calls can be nested: the outermost starts a real transaction, inner ones set savepoints named
// after the depth. Three calls give BEGIN IMMEDIATE, vw_t1 and vw_t2 and leave the depth at 3. The
// depth goes up last, so a failed start does not count.
void Database::beginTrans() const {
    Connection& c = live();
    if (c.transDepth == 0) {
        // A batch's pages stay in memory until it commits: a smaller cache spills them to the
        // file on the way. Outside transactions the engine's own size serves, and a short
        // connection's read costs no fresh memory for every page.
        detail::exec(c, QStringLiteral("PRAGMA cache_size = -16384"));
        // IMMEDIATE takes the write lock at once, so any waiting for another writer happens here
        // and not at the first change in the middle of the work.
        detail::exec(c, QStringLiteral("BEGIN IMMEDIATE"));
    }
    else detail::exec(c, QStringLiteral("SAVEPOINT vw_t%1").arg(c.transDepth));
    ++c.transDepth;
}

void Database::commitTrans() const {
    Connection& c = live();
    if (c.transDepth == 0) raiseJet(jet::NoTransaction);
    // At depth 3 the savepoint to release is vw_t2, hence the minus 1. Releasing it merges the
    // changes into the level outside, which can still undo them; they reach the file for good with
    // the COMMIT at depth 1. If that COMMIT fails the depth stays, so rollback() still applies.
    if (c.transDepth == 1) {
        detail::exec(c, QStringLiteral("COMMIT"));
        detail::exec(c, QStringLiteral("PRAGMA cache_size = %1").arg(kEngineCacheSize));
    } else {
        detail::exec(c, QStringLiteral("RELEASE vw_t%1").arg(c.transDepth - 1));
    }
    --c.transDepth;
}

void Database::rollback() const {
    Connection& c = live();
    if (c.transDepth == 0) raiseJet(jet::NoTransaction);
    if (c.transDepth == 1) {
        // After some errors, such as a full disk, the engine has already rolled back by itself.
        // Autocommit is then on again and a ROLLBACK would fail, so only the cache size and the
        // depth are put right.
        if (!sqlite3_get_autocommit(c.db)) detail::exec(c, QStringLiteral("ROLLBACK"));
        detail::exec(c, QStringLiteral("PRAGMA cache_size = %1").arg(kEngineCacheSize));
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing. The RELEASE removes
        // it, so that the engine's savepoints and transDepth stay in step.
        detail::exec(c, QStringLiteral("ROLLBACK TO vw_t%1").arg(c.transDepth - 1));
        detail::exec(c, QStringLiteral("RELEASE vw_t%1").arg(c.transDepth - 1));
    }
    --c.transDepth;
}

int Database::transactionDepth() const { return conn_ ? conn_->transDepth : 0; }

QString Database::quickCheck() const {
    Connection& c = live();
    // The structure is what is checked; the field rules held when the rows were written,
    // and re-evaluating them for every row would cost more than the check itself.
    detail::exec(c, QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    detail::exec(c, QStringLiteral("PRAGMA mmap_size = 268435456"));  // reads the pages without a copy
    QString verdict;
    {
        Stmt s(c, QStringLiteral("PRAGMA quick_check"), false);
        // One row is read: it says ok, or names the first problem found. The block ends the
        // statement before the two settings are put back.
        verdict = s.next() ? s.column(0).toString() : QStringLiteral("no answer");
    }
    detail::exec(c, QStringLiteral("PRAGMA mmap_size = 0"));
    detail::exec(c, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    return verdict;
}

Transaction::Transaction(const Database& db) : db_(db) { db_.beginTrans(); }

// Rolls back unless commit() succeeded. A database closed meanwhile is skipped, as the close
// already dropped its transaction. Errors are swallowed because an exception leaving a destructor
// would end the program. Nested Transaction objects must end in reverse order, since a rollback
// acts on the current depth, not on a particular object.
Transaction::~Transaction() {
    if (!done_ && db_.isOpen()) {
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_.commitTrans();
    // Set after commitTrans() returns: if that throws, the destructor still rolls back.
    done_ = true;
}

// Writes a compacted copy of source to destination and leaves the source as it is, opened
// read-only. The destination must not exist, which is also why the cleanup on failure may remove
// it: whatever is there by then came from this attempt.
void compactDatabase(const QString& source, const QString& destination) {
    if (!QFileInfo::exists(source)) raiseJet(jet::FileNotFound, source);
    if (QFileInfo::exists(destination)) raiseJet(jet::DatabaseExists);
    requireDatabaseFile(source);
    Connection c;
    c.path = QFileInfo(source).absoluteFilePath();
    const int rc = sqlite3_open_v2(QFile::encodeName(c.path).constData(), &c.db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (c.db) sqlite3_close_v2(c.db);
        c.db = nullptr;
        raiseSqlite(nullptr, rc, c.path);
    }
    const QString target = QFileInfo(destination).absoluteFilePath();
    try {
        sqlite3_busy_timeout(c.db, 1000);
        sqlite3_extended_result_codes(c.db, 1);
        Stmt s(c, QStringLiteral("VACUUM INTO ?1"), false);
        s.bind(1, target);
        // Stepped directly and not through run(), so that the code can be looked at before an
        // error is raised. The low byte of an extended code is the primary one: 526 & 0xff is 14,
        // which is SQLITE_CANTOPEN.
        const int step = sqlite3_step(s.handle());
        // The source is open by now: a file that cannot be made is the destination.
        if ((step & 0xff) == SQLITE_CANTOPEN) raiseJet(jet::OpenedExclusively, target);
        if (step != SQLITE_DONE) raiseSqlite(c.db, step, c.path);
    } catch (const Error& e) {
        // The statement belongs to the try block and is finalized by now, so this close really
        // lets go of the files before the unfinished copy is removed.
        c.close();
        QFile::remove(destination);
        if (e.number() == jet::Locked) raiseJet(jet::FileInUse, source);
        throw;
    }
}

// ---- table definitions ----

std::vector<FieldDef> TableDef::fields() const {
    if (!stored_) return pending_;
    return detail::tableFields(db_.live(), name_);
}

bool TableDef::hasField(const QString& name) const {
    for (const auto& f : fields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

FieldDef TableDef::field(const QString& name) const {
    for (const auto& f : fields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f;
    raiseJet(jet::ItemNotFound);
}

// Only builds a definition; appendField() adds it. A Text field without a positive size gets 50,
// and for other types size is ignored.
FieldDef TableDef::createField(const QString& name, DataType type, int size) const {
    FieldDef f = FieldDef::of(name, type);
    if (type == DataType::Text) f.size = size > 0 ? size : 50;
    return f;
}

void TableDef::appendField(const FieldDef& f) {
    if (f.name.trimmed().isEmpty() || isInternalName(f.name)) raiseJet(jet::InvalidName, f.name);
    if (f.type == DataType::Text && (f.size < 1 || f.size > 255)) raiseJet(jet::InvalidArgument, f.name);
    if (!stored_) {
        for (const auto& p : pending_)
            if (p.name.compare(f.name, Qt::CaseInsensitive) == 0) raiseJet(jet::FieldDefinedTwice);
        pending_.push_back(f);
        return;
    }
    Connection& c = db_.live();
    if (hasField(f.name)) raiseJet(jet::FieldDefinedTwice);
    // SQLite's ADD COLUMN takes neither a primary key column nor a NOT NULL one without a default,
    // so such fields need a rebuild. The empty source name tells alter() that no old column fills
    // the new one.
    if (f.autoIncrement || (f.required && f.defaultValue.isEmpty())) {
        auto next = fields();
        std::vector<QString> src;
        for (const auto& x : next) src.push_back(x.name);
        next.push_back(f);
        src.push_back(QString());
        alter(next, src);
        return;
    }
    detail::exec(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(name_), columnSql(f)));
}

void TableDef::deleteField(const QString& name) {
    if (!stored_) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
                pending_.erase(it);
                return;
            }
        raiseJet(jet::ItemNotFound);
    }
    Connection& c = db_.live();
    const FieldDef victim = field(name);
    {
        // An indexed field is refused before the rebuild, because alter() would otherwise leave
        // out, without a word, any index that has lost a column.
        Stmt s(c, QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) l, pragma_index_info(l.name) i "
                                 "WHERE i.name = ?2 COLLATE NOCASE"));
        s.bind(1, name_);
        s.bind(2, victim.name);
        if (s.next() && s.columnInt(0) > 0) raiseJet(jet::IndexedField);
    }
    std::vector<FieldDef> next;
    std::vector<QString> src;
    for (const auto& f : fields()) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) continue;
        next.push_back(f);
        src.push_back(f.name);
    }
    alter(next, src);
}

void TableDef::renameField(const QString& from, const QString& to) {
    if (to.trimmed().isEmpty() || isInternalName(to)) raiseJet(jet::InvalidName, to);
    auto current = fields();
    bool found = false;
    for (const auto& f : current) {
        // The match with the old name is tested first, so changing only the case, from qty to Qty,
        // is not reported as a duplicate.
        if (f.name.compare(from, Qt::CaseInsensitive) == 0) found = true;
        else if (f.name.compare(to, Qt::CaseInsensitive) == 0) raiseJet(jet::FieldDefinedTwice);
    }
    if (!found) raiseJet(jet::ItemNotFound);
    if (!stored_) {
        for (auto& f : pending_)
            if (f.name.compare(from, Qt::CaseInsensitive) == 0) f.name = to;
        return;
    }
    std::vector<QString> src;
    for (auto& f : current) {
        // The old name is saved before the field is renamed. Renaming b to c in a table with a and
        // b gives src = a, b and current = a, c, so column c is filled from b.
        src.push_back(f.name);
        if (f.name.compare(from, Qt::CaseInsensitive) == 0) f.name = to;
    }
    alter(current, src);
}

namespace {
template <typename F>
void changeField(TableDef& t, const QString& field, std::vector<FieldDef> current, F&& change,
                 const std::function<void(const std::vector<FieldDef>&, const std::vector<QString>&)>& alter) {
    bool found = false;
    std::vector<QString> src;
    for (auto& f : current) {
        src.push_back(f.name);
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) {
            change(f);
            found = true;
        }
    }
    if (!found) raiseJet(jet::ItemNotFound);
    alter(current, src);
}
}  // namespace

void TableDef::setAllowZeroLength(const QString& fieldName, bool allow) {
    if (!stored_) {
        for (auto& f : pending_)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return void(f.allowZeroLength = allow);
        raiseJet(jet::ItemNotFound);
    }
    changeField(*this, fieldName, fields(), [&](FieldDef& f) { f.allowZeroLength = allow; },
                [this](const auto& n, const auto& s) { alter(n, s); });
}

// A new default applies to rows added later. Existing rows keep their values, as the rebuild
// copies each column explicitly.
void TableDef::setDefaultValue(const QString& fieldName, const QString& expr) {
    if (!stored_) {
        for (auto& f : pending_)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return void(f.defaultValue = expr);
        raiseJet(jet::ItemNotFound);
    }
    changeField(*this, fieldName, fields(), [&](FieldDef& f) { f.defaultValue = expr; },
                [this](const auto& n, const auto& s) { alter(n, s); });
}

// On a stored table the rows are copied under the new declaration. If one of them breaks it, the
// copy fails, alter() rolls back and the table stays as it was.
void TableDef::setRequired(const QString& fieldName, bool required) {
    if (!stored_) {
        for (auto& f : pending_)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return void(f.required = required);
        raiseJet(jet::ItemNotFound);
    }
    changeField(*this, fieldName, fields(), [&](FieldDef& f) { f.required = required; },
                [this](const auto& n, const auto& s) { alter(n, s); });
}

void TableDef::createIndex(const QString& indexName, const QStringList& fieldNames, bool unique) {
    if (!stored_) raiseJet(jet::NotUpdatable);
    Connection& c = db_.live();
    QStringList cols;
    // field() raises ItemNotFound for an unknown name and returns the stored spelling for a known
    // one, so a wrong name is caught before any SQL is run.
    for (const QString& f : fieldNames) cols << quoteId(field(f).name);
    detail::exec(c, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(indexName), quoteId(name_),
                             cols.join(QStringLiteral(", "))));
}

// Rebuilds the table with the given columns; sourceOfEach names the old column that fills
// each new one (empty: none). Indexes and the counter's next value carry over. All or nothing.
void TableDef::alter(const std::vector<FieldDef>& next, const std::vector<QString>& sourceOfEach) {
    Connection& c = db_.live();
    if (next.empty()) raiseJet(jet::NoFieldDefined);
    struct Index {
        QString name;
        bool unique;
        QStringList cols;
    };
    std::vector<Index> indexes;
    {
        // Origin c marks indexes made by CREATE INDEX; those the engine makes for a table's own
        // constraints cannot be created by a statement. They are read now because DROP TABLE takes
        // them along.
        Stmt s(c, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin = 'c'"));
        s.bind(1, name_);
        while (s.next()) indexes.push_back({s.column(0).toString(), s.columnInt(1) != 0, {}});
    }
    for (auto& ix : indexes) {
        Stmt s(c, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        s.bind(1, ix.name);
        while (s.next()) ix.cols << s.column(0).toString();
    }
    QVariant seq;
    {
        // sqlite_sequence exists only once a table with AUTOINCREMENT has been created, and
        // selecting from it before that is an error. The value is saved here because dropping the
        // table deletes its row.
        Stmt s(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"));
        if (s.next() && s.columnInt(0) > 0) seq = db_.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {name_});
    }

    // In legacy mode the rename leaves the text of views alone. Otherwise the engine would check
    // them during the rename, at a moment when the table they name has been dropped, and would
    // fail.
    detail::exec(c, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    detail::exec(c, QStringLiteral("SAVEPOINT vw_alter"));
    try {
        QStringList cols, targets, sources;
        for (size_t i = 0; i < next.size(); ++i) {
            cols << columnSql(next[i]);
            if (!sourceOfEach[i].isEmpty()) {
                targets << quoteId(next[i].name);
                sources << quoteId(sourceOfEach[i]);
            }
        }
        const QString tmp = QStringLiteral("__vw_rebuild");
        detail::exec(c, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteId(tmp), cols.join(QStringLiteral(", "))));
        // Rows keep their row ids: they are the keys of recordsets open over the table.
        targets.prepend(QStringLiteral("rowid"));
        sources.prepend(QStringLiteral("rowid"));
        detail::exec(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                            .arg(quoteId(tmp), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                                 quoteId(name_)));
        detail::exec(c, QStringLiteral("DROP TABLE %1").arg(quoteId(name_)));
        detail::exec(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(tmp), quoteId(name_)));
        for (const auto& ix : indexes) {
            QStringList ixCols;
            bool keep = true;
            // Finds what each indexed column is called now by looking for it among the sources: if
            // code became sku, an index on code is made on sku. A column that feeds no new field
            // leaves mapped empty, and then the index is not made.
            for (const QString& col : ix.cols) {
                QString mapped;
                for (size_t i = 0; i < next.size(); ++i)
                    if (sourceOfEach[i].compare(col, Qt::CaseInsensitive) == 0) mapped = next[i].name;
                if (mapped.isEmpty()) keep = false;
                ixCols << quoteId(mapped);
            }
            if (keep)
                detail::exec(c, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                    .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(ix.name),
                                         quoteId(name_), ixCols.join(QStringLiteral(", "))));
        }
        // The copy sets the counter to the highest row id copied, which is too low if later rows
        // had been deleted. With rows up to 7 and an old counter of 10, max(7, 10) gives 10 and
        // the next number is 11, so no number is used twice.
        if (!isNull(seq))
            db_.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"), {seq, name_});
        detail::exec(c, QStringLiteral("RELEASE vw_alter"));
    } catch (...) {
        // Errors while undoing are dropped, so that the throw below passes on the one that stopped
        // the rebuild. As above, RELEASE is needed after ROLLBACK TO to remove the savepoint.
        try {
            detail::exec(c, QStringLiteral("ROLLBACK TO vw_alter"));
            detail::exec(c, QStringLiteral("RELEASE vw_alter"));
        } catch (...) {
        }
        detail::exec(c, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    detail::exec(c, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    // The columns have changed, so the next fields() call must read them from the database again.
    c.fieldCache.clear();
}

}  // namespace vw::db
