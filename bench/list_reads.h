#pragma once

// What a repack screen's record list reads to show itself, twice: through the data control
// (the database layer as the grid uses it) and through SQLite's C API alone, with no Qt
// string on its side. Both open a connection of their own, count the list, and read the
// rows in view at its end with the columns the grid shows, in the list's order and by the
// same way to them; the layer's other work (its keys, its pages, its recordsets) is what the
// figure set beside the baseline shows.
#include "platform/db/paged_list.h"
#include "platform/forms/data_control.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench {

struct ShownList {
    std::string from;     // a table or stored query
    std::string columns;  // what the grid shows, as expressions over `from`
    std::string rid;      // its row id
    std::vector<std::string> order;
    std::string prefixColumn;  // empty: every row
    std::string pattern;       // LIKE's pattern for the prefix, escaped
};

inline long long cScalar(sqlite3* db, const std::string& sql, const std::string* pattern) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    if (pattern) sqlite3_bind_text(s, 1, pattern->c_str(), -1, SQLITE_STATIC);
    const long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
}

// The count and the last `rows` rows; returns the bytes read, so that nothing is left unread.
inline long long readShownListC(const std::string& path, const ShownList& l, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool filtered = !l.prefixColumn.empty();
    const std::string filter = l.prefixColumn + " LIKE ?1 ESCAPE '\\'";
    const long long n = cScalar(db, "SELECT count(*) FROM " + l.from + (filtered ? " WHERE " + filter : ""),
                                filtered ? &l.pattern : nullptr);
    // As the list does: along its order testing each row when the rows wanted are few beside
    // the matches, else every match from the prefix's index.
    bool byRow = false;
    if (filtered) byRow = n * n > static_cast<long long>(rows) * cScalar(db, "SELECT count(*) FROM " + l.from, nullptr);
    std::string sql = "SELECT " + l.columns + " FROM " + l.from;
    if (filtered) sql += std::string(" WHERE ") + (byRow ? "+" : "") + filter;
    sql += " ORDER BY ";
    for (const std::string& o : l.order) sql += o + " DESC, ";
    sql += l.rid + " DESC LIMIT " + std::to_string(rows);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    if (filtered) sqlite3_bind_text(s, 1, l.pattern.c_str(), -1, SQLITE_STATIC);
    long long bytes = n;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_FLOAT) bytes += static_cast<long long>(sqlite3_column_double(s, c));
            else if (sqlite3_column_text(s, c)) bytes += sqlite3_column_bytes(s, c);
        }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return bytes;
}

// The same through a data control: the list read again to its last row, and the grid's
// columns of the rows in view.
inline int readShownListLayer(const QString& path, const vw::db::PagedQuery& q, const QStringList& fields, int rows) {
    vw::forms::DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource(q);
    data.refresh(vw::forms::RowAfterRefresh::Last);
    std::vector<int> at;
    for (const QString& f : fields) at.push_back(data.fieldIndex(f));
    int values = data.recordCount();
    for (int row = std::max(0, data.recordCount() - rows); row < data.recordCount(); ++row)
        for (int c : at) values += data.valueAt(row, c).isNull() ? 0 : 1;
    return values;
}

}  // namespace bench
