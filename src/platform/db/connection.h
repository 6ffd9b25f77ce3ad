#pragma once

// Internals shared by the database and recordset code; not part of the layer's interface.

#include "field_types.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <sqlite3.h>
#include <vector>

namespace vw::db::detail {

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    int transDepth = 0;
    QHash<QString, sqlite3_stmt*> cache;
    // Field definitions per table (lower-case name), valid for one schema version.
    QHash<QString, std::vector<FieldDef>> fieldCache;
    int fieldCacheSchema = -1;

    ~Connection();
    void close();
    bool open() const { return db != nullptr; }
};

// A prepared statement, reset when it goes out of scope so that it holds no lock.
class Stmt {
public:
    Stmt(Connection& c, const QString& sql, bool cached = true);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bindAll(const QVariantList& values, int first = 1);
    void bind(int index, const QVariant& v);
    bool next();  // true while there is a row; raises on failure
    void run();   // steps to the end
    QVariant column(int i) const;
    qint64 columnInt(int i) const { return sqlite3_column_int64(s_, i); }
    int columnCount() const { return sqlite3_column_count(s_); }
    sqlite3_stmt* handle() const { return s_; }

private:
    Connection& c_;
    sqlite3_stmt* s_ = nullptr;
    bool cached_;
    QString sql_;
};

void exec(Connection& c, const QString& sql, const QVariantList& params = {});
int schemaVersion(Connection& c);
// Stored name and kind ("table" or "view") of an object, compared without regard to case.
bool findObject(Connection& c, const QString& name, QString* storedName, QString* kind);
std::vector<FieldDef> tableFields(Connection& c, const QString& table);
QString quoteId(const QString& name);
// A name as written in a statement ([name] or "name") without its quotes.
QString unquote(const QString& id);
// A plain selection from one table gets that table's row id as its first column, so that
// its rows can be found again and written; any other statement comes back as it is. Tells
// the table or view a simple selection names, and its kind.
QString withRowId(Connection& c, QString sql, QString* object, QString* kind);

}  // namespace vw::db::detail
