#pragma once

// Internals shared by the database and recordset code; not part of the layer's interface.

#include "field_types.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace vw::db::detail {

struct RecordsetShape;

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    int transDepth = 0;
    // Prepared statements by text; `busy` counts the Stmt objects using one now, which
    // keeps it from being evicted or handed out twice.
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        int busy = 0;
    };
    QHash<QString, Cached> cache;
    // Field definitions per table (lower-case name), valid for one schema version.
    QHash<QString, std::vector<FieldDef>> fieldCache;
    int fieldCacheSchema = -1;
    // What each statement a recordset ran gives (columns, names, base table), by its text,
    // valid for one schema version.
    QHash<QString, std::shared_ptr<const RecordsetShape>> shapeCache;
    int shapeCacheSchema = -1;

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
// A statement in tokens: texts and comments never pass for words.
struct SqlToken {
    enum Kind { Word, Name, String, Other } kind;  // Name: a quoted name
    QString text;
    int pos;  // where it starts in the statement
};
std::vector<SqlToken> tokenizeSql(const QString& sql);

// What a statement is, read from its tokens: a plain selection is SELECT [ALL] list FROM one
// table or view [alias] [WHERE ...] [ORDER BY ...], with no aggregate or window in its list
// (subqueries aside). Groups, compounds, limits, joins and DISTINCT are not plain.
struct SelectShape {
    bool select = false;
    bool plain = false;
    QString table;      // unquoted, as written
    QString qualifier;  // the alias, when there is one
    int listStart = -1; // where the select list begins
};
SelectShape selectShape(const QString& sql);

// A plain selection from one table gets that table's row id as its first column, so that
// its rows can be found again and written; any other statement comes back as it is. Tells
// the table or view a plain selection names, and its kind.
QString withRowId(Connection& c, QString sql, QString* object, QString* kind, bool* plain = nullptr);

}  // namespace vw::db::detail
