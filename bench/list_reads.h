#pragma once

// What a repack screen's record list reads to show itself, twice: through the data control
// (the database layer as the grid uses it) and through SQLite's C API alone, with no Qt
// string on its side. Both open a connection of their own, count the list, find the keys of
// the rows in view at its end in the list's order the same way, and read those rows with the
// columns the grid shows; the layer's other work (its row ids kept, its pages, its
// recordsets) is what the figure set beside the baseline shows.
#include "rounds.h"
#include "platform/db/paged_list.h"
#include "platform/forms/data_control.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench {

struct ShownList {
    std::string from;     // a table or stored query
    std::string columns;  // what the grid shows, as expressions over `from`
    std::string rid;      // its row id
    std::vector<std::string> order;
    bool rowOrder = false;     // the order is the row id's
    std::string prefixColumn;  // empty: every row
    std::string pattern;       // LIKE's pattern for the prefix, escaped
};

inline sqlite3_stmt* cPrepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    return s;
}

inline long long cScalar(sqlite3* db, const std::string& sql, const std::string* pattern) {
    sqlite3_stmt* s = cPrepare(db, sql);
    if (pattern) sqlite3_bind_text(s, 1, pattern->c_str(), -1, SQLITE_STATIC);
    const long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
}

// The list's keys of a statement whose ?1 is the pattern (when filtered).
inline std::vector<long long> cKeys(sqlite3* db, const std::string& sql, const ShownList& l) {
    sqlite3_stmt* s = cPrepare(db, sql);
    if (!l.prefixColumn.empty()) sqlite3_bind_text(s, 1, l.pattern.c_str(), -1, SQLITE_STATIC);
    std::vector<long long> out;
    while (sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    return out;
}

// The count, the keys of the last `rows` rows by the way the list takes to them, and those
// rows; returns what was read, so that nothing is left unread.
inline long long readShownListC(const std::string& path, const ShownList& l, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool filtered = !l.prefixColumn.empty();
    const std::string filter = l.prefixColumn + " LIKE ?1 ESCAPE '\\'";
    const long long n = cScalar(db, "SELECT count(*) FROM " + l.from + (filtered ? " WHERE " + filter : ""),
                                filtered ? &l.pattern : nullptr);
    const long long total = filtered ? cScalar(db, "SELECT count(*) FROM " + l.from, nullptr) : 0;
    std::string order;
    for (const std::string& o : l.order) order += o + " DESC, ";
    order += l.rid + " DESC";
    const std::string limit = " LIMIT " + std::to_string(rows);
    const bool byRow = filtered && n * n > (l.rowOrder ? 1 : 16) * static_cast<long long>(rows) * total;
    std::vector<long long> keys;
    bool read = false;
    if (byRow && l.rowOrder) {
        keys = cKeys(db, "SELECT " + l.rid + " FROM " + l.from + " WHERE +" + filter + " ORDER BY " + order + limit, l);
        read = true;
    } else if (byRow) {
        const long long along = std::min(total, 4 * rows * total / std::max(n, 1LL) + 64);
        std::string inner = l.rid + " AS k, " + l.prefixColumn + " AS p", outer;
        for (const std::string& o : l.order) {
            inner += ", " + o;
            outer += o + " DESC, ";
        }
        keys = cKeys(db,
                     "SELECT k FROM (SELECT " + inner + " FROM " + l.from + " ORDER BY " + order + " LIMIT " +
                         std::to_string(along) + ") WHERE p LIKE ?1 ESCAPE '\\' ORDER BY " + outer + "k DESC" + limit,
                     l);
        read = static_cast<long long>(keys.size()) >= std::min<long long>(rows, n) || along >= total;
    }
    if (!read)
        keys = cKeys(
            db,
            "SELECT " + l.rid + " FROM " + l.from + (filtered ? " WHERE " + filter : "") + " ORDER BY " + order + limit,
            l);
    std::string in;
    for (long long k : keys) in += (in.empty() ? "" : ",") + std::to_string(k);
    sqlite3_stmt* s = cPrepare(db, "SELECT " + l.columns + " FROM " + l.from + " WHERE " + l.rid + " IN (" + in + ")");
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

// The keystrokes both screens' benchmarks type: a code search narrowing letter by letter, then
// a name search.
struct Key {
    int box;
    QString typed;
};

inline std::vector<Key> searchKeys() {
    std::vector<Key> keys;
    for (const char* k : {"D", "D0", "D01", "D012", "D0122"}) keys.push_back({2, QString::fromLatin1(k)});
    for (const QString& k : {QStringLiteral("พ"), QStringLiteral("พา"), QStringLiteral("พาย"), QStringLiteral("พายา")})
        keys.push_back({3, k});
    return keys;
}

// Milliseconds of the screen's step, the data control's reads and the C API's, in turns.
struct ListFigures {
    std::vector<double> screen, layer, direct;
};

// Each keystroke in turns with the reads of the list it makes, over the rounds after one
// untimed: the code search's figures, then the name search's.
inline std::pair<ListFigures, ListFigures> typeInTurns(int rounds, const std::function<void(const Key&)>& type,
                                                       const std::function<vw::db::PagedQuery(const Key&)>& listOf,
                                                       const std::function<Step(const vw::db::PagedQuery&)>& layer,
                                                       const std::function<Step(const vw::db::PagedQuery&)>& direct) {
    std::pair<ListFigures, ListFigures> out;
    for (int r = -1; r < rounds; ++r)
        for (const Key& k : searchKeys()) {
            const vw::db::PagedQuery q = listOf(k);
            const auto ms = inTurns(1, {{nullptr, [&] { type(k); }}, layer(q), direct(q)}, 0);
            if (r < 0) continue;
            ListFigures& f = k.box == 2 ? out.first : out.second;
            f.screen.push_back(ms[0][0]);
            f.layer.push_back(ms[1][0]);
            f.direct.push_back(ms[2][0]);
        }
    return out;
}

inline void printListFigures(const char* what, const ListFigures& f) {
    std::printf("%s\n", what);
    print("the screen, list shown", f.screen);
    print("the list's reads through the data control", f.layer);
    print("the same through SQLite's C API (baseline)", f.direct);
    print("data control / C API, round by round", ratios(f.layer, f.direct), "x");
}

}  // namespace bench
