/*
 * Decides from a file's first bytes which reader can open it, and reads the tables of SQLite
 * files. openTableSource sniffs the file, then builds the matching source or raises a Jet error.
 * The SQLite source holds one read-only connection for its whole life. Its readers first turn the
 * caller's table name into the stored spelling, and readRows then steps through the rows and
 * passes each converted row to a callback.
 */
#include "table_source.h"

#include "database.h"
#include "jet_errors.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace vw::db {

FileKind sniffDatabaseFile(const QString& path) {
    QFile f(path);
    // Tested before opening, so that an absent file stays distinct from one that exists but cannot
    // be opened, which counts as Other.
    if (!QFileInfo::exists(path)) return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Other;
    const QByteArray head = f.read(32);
    if (head.isEmpty()) return FileKind::Empty;
    if (head.startsWith("SQLite format 3")) return FileKind::Sqlite;
    // A Jet page 0: a fixed signature at 4, the engine version at 20.
    if (head.size() >= 21) {
        const QByteArray sig = head.mid(4, 15);
        const auto version = static_cast<quint8>(head[20]);
        if (sig == "Standard Jet DB") return version == 0 ? FileKind::Jet3 : FileKind::Jet4;
        if (sig == "Standard ACE DB") return FileKind::Ace;
    }
    return FileKind::Other;
}

bool isJetKind(FileKind kind) { return kind == FileKind::Jet3 || kind == FileKind::Jet4 || kind == FileKind::Ace; }

// Returns the first match in stored order, so asking for "ORDERS" yields "Orders" if that is how
// the table is stored.
QString TableSource::storedTableName(const QString& name) const {
    for (const QString& t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return QString();
}

namespace {

class SqliteSource final : public TableSource {
public:
    explicit SqliteSource(const QString& path) : db_(Database::open(path, {.exclusive = false, .readOnly = true})) {
        // A file that only looks like a database is refused here, before any table is read.
        if (db_.quickCheck() != QLatin1String("ok")) raiseJet(jet::Unrecognized, path);
    }
    QString path() const override { return db_.name(); }
    FileKind kind() const override { return FileKind::Sqlite; }
    QStringList tableNames() const override { return db_.tableNames(); }

    std::vector<SourceColumn> columns(const QString& table) const override {
        std::vector<SourceColumn> out;
        for (const FieldDef& f : db_.tableDef(table).fields()) out.push_back({f.name, f.type, f.size});
        return out;
    }

    qint64 rowCount(const QString& table) const override {
        const QString stored = storedOrRaise(table);
        return db_.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(stored))).toLongLong();
    }

    // The count includes the row at which the callback stops: returning false on the third row
    // gives 3. The value list is reused between rows, so a callback that keeps it must take a
    // copy.
    qint64 readRows(const QString& table, const std::function<bool(const QVariantList&)>& row) const override {
        const QString stored = storedOrRaise(table);
        const auto cols = columns(stored);
        QStringList names;
        // The SELECT list follows the order of cols, which lets column i of the result be
        // converted with cols[i].type.
        for (const auto& c : cols) names << quoteIdentifier(c.name);
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), quoteIdentifier(stored)).toUtf8();
        sqlite3* h = db_.handle();
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(h, rc, path(), QString::fromUtf8(sql));
        // A row the caller refuses by raising must not leave the statement, and with it the
        // connection, open.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
        qint64 n = 0;
        QVariantList values;
        values.reserve(static_cast<int>(cols.size()));
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            values.clear();
            for (int i = 0; i < static_cast<int>(cols.size()); ++i) values << cell(s, i, cols[i].type);
            ++n;
            if (!row(values)) break;
        }
        // After an early stop rc is still SQLITE_ROW, so that is not taken for a failure.
        const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        guard.reset();
        if (failed) raiseSqlite(h, rc, path(), QString::fromUtf8(sql));
        return n;
    }

private:
    QString storedOrRaise(const QString& table) const {
        const QString stored = storedTableName(table);
        if (stored.isEmpty()) raiseJet(jet::InputTableNotFound, table);
        return stored;
    }
    // The storage class of each value picks the branch, since SQLite may hold different classes in
    // one column; the declared type then refines it. A stored 1 becomes true in a Boolean column,
    // goes through fromStorage in a Date column and is otherwise a qint64.
    static QVariant cell(sqlite3_stmt* s, int i, DataType type) {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL: return QVariant();
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(s, i);
            if (type == DataType::Boolean) return QVariant(v != 0);
            if (type == DataType::Date) return fromStorage(type, QVariant(v));
            return QVariant(v);
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(s, i);
            return type == DataType::Date ? fromStorage(type, QVariant(v)) : QVariant(v);
        }
        case SQLITE_BLOB:
            // QByteArray copies the bytes, which is needed because SQLite's pointer is valid only
            // until the next step or finalize.
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
        default: {
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                sqlite3_column_bytes(s, i));
            return type == DataType::Date ? fromStorage(type, QVariant(t)) : QVariant(t);
        }
        }
    }
    Database db_;
};

}  // namespace

std::unique_ptr<TableSource> openSqliteSource(const QString& path) { return std::make_unique<SqliteSource>(path); }

std::unique_ptr<TableSource> openTableSource(const QString& path) {
    const FileKind kind = sniffDatabaseFile(path);
    switch (kind) {
    case FileKind::Missing: raiseJet(jet::FileNotFound, path);
    case FileKind::Sqlite: return openSqliteSource(path);
    case FileKind::Jet3:
    case FileKind::Jet4: return openJetSource(path);
    // Empty, Ace and Other files all end here, so an Ace file is refused although isJetKind
    // accepts it.
    default: raiseJet(jet::Unrecognized, path);
    }
}

}  // namespace vw::db
