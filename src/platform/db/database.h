#pragma once

#include "field_types.h"
#include "jet_errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

namespace vw::db {

namespace detail {
struct Connection;
}

class Recordset;
class TableDef;

// A DAO-style connection to one database file. Copies share the connection, as object
// references do; a default-constructed Database is "not set".
class Database {
public:
    struct Options {
        bool exclusive = false;  // hold the file for this connection alone until it closes
        bool readOnly = false;
    };

    Database() = default;

    // Opens an existing file only: a missing file is error 3024, never created.
    static Database open(const QString& path, Options options);
    static Database open(const QString& path) { return open(path, Options{}); }

    bool isSet() const { return static_cast<bool>(conn_); }
    bool isOpen() const;
    void close();
    QString name() const;  // the file's path

    // A table or stored query by name (rows in stored order), or a select statement
    // whose ? placeholders take params. The first row is current when there are rows.
    Recordset openRecordset(const QString& source, const QVariantList& params = {}) const;

    // Runs a statement; returns the rows it changed.
    int execute(const QString& sql, const QVariantList& params = {}) const;
    // The first column of the first row, or Null.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;

    // Tables and stored queries; names compare without regard to case.
    QStringList tableNames() const;
    QStringList queryNames() const;
    bool hasTable(const QString& name) const;
    bool hasQuery(const QString& name) const;
    // The stored name of a table or query (its case as created), or empty.
    QString storedName(const QString& name) const;

    TableDef tableDef(const QString& name) const;        // a stored table; 3265 when missing
    TableDef createTableDef(const QString& name) const;  // a new definition, in memory
    void appendTableDef(TableDef& def) const;            // stores it; 3010 when the name is taken
    void deleteTableDef(const QString& name) const;

    // Stores a query written in Jet's SQL as a view; 3012 when the name is taken.
    void createQueryDef(const QString& name, const QString& jetSql) const;
    void deleteQueryDef(const QString& name) const;

    void beginTrans() const;
    void commitTrans() const;
    void rollback() const;
    int transactionDepth() const;

    // Engine check of the file's structure: "ok" or the first problem found.
    QString quickCheck() const;

    sqlite3* handle() const;
    const std::shared_ptr<detail::Connection>& connection() const { return conn_; }

private:
    explicit Database(std::shared_ptr<detail::Connection> c) : conn_(std::move(c)) {}
    detail::Connection& live() const;  // raises 91 when unset, 3420 when closed
    std::shared_ptr<detail::Connection> conn_;
    friend class TableDef;
    friend class Recordset;
    friend Database createDatabase(const QString& path);
};

// Writes a compacted copy of the whole source into a new destination file. Fails when the
// source is missing (3024) or the destination exists (3204); a failed compaction leaves
// no destination behind.
void compactDatabase(const QString& source, const QString& destination);

// Makes a new, empty database file; for the delivered files and for tests.
Database createDatabase(const QString& path);

// All or nothing: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database db_;
    bool done_ = false;
};

// A table's definition: in memory until appended, or a stored table whose changes are
// made on the file at once.
class TableDef {
public:
    TableDef() = default;

    QString name() const { return name_; }
    bool isStored() const { return stored_; }

    std::vector<FieldDef> fields() const;
    int fieldCount() const { return static_cast<int>(fields().size()); }
    FieldDef field(const QString& name) const;  // 3265 when missing
    bool hasField(const QString& name) const;

    FieldDef createField(const QString& name, DataType type, int size = 0) const;
    // In memory: adds the field (3191 when the name is taken). Stored: adds the column.
    void appendField(const FieldDef& f);
    // Stored tables only.
    void deleteField(const QString& name);
    void renameField(const QString& from, const QString& to);
    void setAllowZeroLength(const QString& field, bool allow);
    void setDefaultValue(const QString& field, const QString& jetExpression);
    void setRequired(const QString& field, bool required);
    void createIndex(const QString& indexName, const QStringList& fieldNames, bool unique = false);

private:
    friend class Database;
    TableDef(Database db, QString name, bool stored) : db_(std::move(db)), name_(std::move(name)), stored_(stored) {}
    void alter(const std::vector<FieldDef>& next, const std::vector<QString>& sourceOfEach);

    Database db_;
    QString name_;
    bool stored_ = false;
    std::vector<FieldDef> pending_;
};

// Jet's SQL of a stored query in SQLite's dialect: [names], Right/Left/Mid, + joining texts.
QString jetToSqlite(const QString& jetSql);

// A text made safe for LIKE 'prefix%' with ESCAPE '\'.
QString likePrefix(const QString& typed);

QString quoteIdentifier(const QString& name);

// Names the layer keeps for itself and never shows.
bool isInternalName(const QString& name);
inline constexpr const char* kRowidColumn = "__vw_rowid";

}  // namespace vw::db

#include "recordset.h"
