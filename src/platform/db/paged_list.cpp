#include "paged_list.h"

#include "connection.h"
#include "database.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vw::db {

using detail::Connection;
using detail::quoteId;
using detail::Stmt;

namespace {

// A page is about what a grid shows at once, a few times over.
constexpr int kPage = 64;
constexpr size_t kMaxPages = 16;
// Keys are read from an end of the list as long as the engine steps over no more rows than
// this to reach them; further in, all keys at once cost less than one read after another.
constexpr int kReach = 4096;
// A key not there: the list had more rows when it was counted than when its keys were read.
constexpr qint64 kNoKey = std::numeric_limits<qint64>::min();

}  // namespace

QString PagedQuery::statement() const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteId(from));
    if (!prefixColumn.isEmpty()) sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(quoteId(prefixColumn));
    QStringList order;
    for (const QString& c : orderBy) order << quoteId(c);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QVariantList PagedQuery::params() const {
    if (prefixColumn.isEmpty()) return {};
    return {likePrefix(prefix)};
}

struct PagedListData {
    Database db;
    PagedQuery q;
    QString object;               // the table or view as stored
    QString rid;                  // its row id in a statement
    QString select;               // the select list of a page, the row id first for a view
    QString filter, filterByRow;  // the prefix test, on its index and row by row
    QVariantList filterParams;
    qint64 maxKey = 0;      // rows written later stay out
    bool rowOrder = false;  // the list's order is its table's row id
    int n = 0;
    qint64 total = 0;  // rows of the table or query, when filtered
    // Keys by position: the first rows, the last rows (from the end), or every row.
    std::vector<qint64> head, tail;
    bool all = false;
    struct Page {
        Recordset rs;
        int from = 0;         // its first row
        std::vector<int> at;  // each row of the page: its position in rs, or -1 when gone
        quint64 used = 0;
    };
    std::unordered_map<int, Page> pages;
    quint64 clock = 0;
    Recordset shape;           // no rows: the columns, while no page is read
    qint64 fetchedBefore = 0;  // by pages no longer held
    bool open = true;

    Connection& connection() const {
        if (!open || !db.isOpen()) raiseJet(jet::ObjectInvalid);
        return *db.connection();
    }
    bool filtered() const { return !filter.isEmpty(); }
    // Two ways to the matching rows in the list's order: along the order testing each row,
    // about total / n rows for each one wanted, each a visit to its row (cheap one after
    // another when the order is the row id's); or every match from the prefix's index, sorted
    // (the lists' indexes carry the order's columns, so that this reads the index alone). The
    // first wins when the rows wanted are few beside the matches.
    bool byRow(qint64 wanted) const { return filtered() && qint64(n) * n > (rowOrder ? 1 : 16) * wanted * total; }

    QString order(bool desc) const {
        QStringList out;
        const QString dir = desc ? QStringLiteral(" DESC") : QString();
        for (const QString& c : q.orderBy) out << quoteId(c) + dir;
        out << rid + dir;
        return out.join(QStringLiteral(", "));
    }
    QString keySql(bool desc, bool byRow, bool limited) const {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE +%1 <= ?").arg(rid, quoteId(object));
        if (filtered()) sql += QStringLiteral(" AND ") + (byRow ? filterByRow : filter);
        sql += QStringLiteral(" ORDER BY ") + order(desc);
        if (limited) sql += QStringLiteral(" LIMIT ? OFFSET ?");
        return sql;
    }
    // Along the order, no further than a number of rows: matches clustered elsewhere in the
    // list cost that many rows, not the whole table.
    QString alongSql(bool desc) const {
        QStringList inner{rid + QStringLiteral(" AS k"), quoteId(q.prefixColumn) + QStringLiteral(" AS p")};
        QStringList outer;
        const QString dir = desc ? QStringLiteral(" DESC") : QString();
        for (const QString& c : q.orderBy) {
            inner << quoteId(c);
            outer << quoteId(c) + dir;
        }
        outer << QStringLiteral("k") + dir;
        return QStringLiteral(
                   "SELECT k FROM (SELECT %1 FROM %2 WHERE +%3 <= ? ORDER BY %4 LIMIT ?) "
                   "WHERE p LIKE ? ESCAPE '\\' ORDER BY %5 LIMIT ? OFFSET ?")
            .arg(inner.join(QStringLiteral(", ")), quoteId(object), rid, order(desc), outer.join(QStringLiteral(", ")));
    }
    std::vector<qint64> keys(const QString& sql, const QVariantList& args, int reserve) {
        Stmt s(connection(), sql, true);
        s.bindAll(args);
        std::vector<qint64> out;
        out.reserve(reserve);
        while (s.next()) out.push_back(s.columnInt(0));
        return out;
    }
    // The next keys after those known at one end, read from the key known last there and up to
    // the first known at the other, so that a row another connection deleted meanwhile moves
    // no known row and none shows twice. False when that key is no longer where it stood.
    bool readOn(std::vector<qint64>& known, const std::vector<qint64>& other, bool desc, int limit) {
        const int from = std::max(0, static_cast<int>(known.size()) - 1);
        const int want = limit + (known.empty() ? 0 : 1);
        const qint64 wanted = qint64(from) + want;
        std::vector<qint64> out;
        bool read = false;
        if (byRow(wanted) && rowOrder) {
            // One row after another: at worst one pass over the table.
            QVariantList args{maxKey};
            args << filterParams << want << from;
            out = keys(keySql(desc, true, true), args, want);
            read = true;
        } else if (byRow(wanted)) {
            // A visit to each row: no more than four times the rows the matches would take if
            // they were spread evenly, then from the index.
            const qint64 rows = std::min(total, 4 * wanted * total / std::max(n, 1) + kPage);
            QVariantList args{maxKey, rows};
            args << filterParams << want << from;
            out = keys(alongSql(desc), args, want);
            read = static_cast<qint64>(out.size()) >= std::min<qint64>(want, n - from) || rows >= total;
        }
        if (!read) {
            QVariantList args{maxKey};
            args << filterParams << want << from;
            out = keys(keySql(desc, false, true), args, want);
        }
        if (!known.empty()) {
            if (out.empty() || out.front() != known.back()) return false;
            out.erase(out.begin());
        }
        if (!other.empty())
            if (auto stop = std::find(out.begin(), out.end(), other.back()); stop != out.end())
                out.erase(stop, out.end());
        out.resize(limit, kNoKey);
        known.insert(known.end(), out.begin(), out.end());
        return true;
    }
    // Every key. Those known stay where they are; the rest fill the places between them.
    void readAllKeys() {
        // Every match, along a row id order, costs less than their sort from a quarter of the rows on.
        QVariantList args{maxKey};
        args << filterParams;
        std::vector<qint64> keys = this->keys(keySql(false, rowOrder && qint64(n) * 4 > total, false), args, n);
        if (!head.empty() || !tail.empty()) {
            QHash<qint64, int> at;
            at.reserve(static_cast<int>(keys.size()));
            for (int i = 0; i < static_cast<int>(keys.size()); ++i) at.insert(keys[i], i);
            int start = 0, end = static_cast<int>(keys.size());
            for (auto k = head.rbegin(); k != head.rend(); ++k)
                if (auto it = at.constFind(*k); it != at.constEnd()) {
                    start = it.value() + 1;
                    break;
                }
            for (auto k = tail.rbegin(); k != tail.rend(); ++k)
                if (auto it = at.constFind(*k); it != at.constEnd()) {
                    end = it.value();
                    break;
                }
            std::vector<qint64> gap(keys.begin() + std::min(start, end), keys.begin() + end);
            gap.resize(n - head.size() - tail.size(), kNoKey);
            keys = head;
            keys.insert(keys.end(), gap.begin(), gap.end());
            keys.insert(keys.end(), tail.rbegin(), tail.rend());
        }
        keys.resize(n, kNoKey);
        head = std::move(keys);
        tail.clear();
        all = true;
    }
    qint64 keyAt(int i) const {
        if (i < static_cast<int>(head.size())) return head[i];
        return tail[n - 1 - i];
    }
    // Keys known for the positions from..to.
    void ensureKeys(int from, int to) {
        if (all) return;
        const int h = static_cast<int>(head.size()), t = static_cast<int>(tail.size());
        const int a = std::max(from, h), b = std::min(to, n - t - 1);
        if (a > b) return;
        // The rows the engine steps over, from the start up to b or from the end down to a.
        const int viaHead = b + 1, viaTail = n - a;
        if (std::min(viaHead, viaTail) > kReach) return readAllKeys();
        const int gap = n - t - h;
        const bool read = viaHead <= viaTail ? readOn(head, tail, false, std::min(gap, std::max(b + 1 - h, kPage)))
                                             : readOn(tail, head, true, std::min(gap, std::max(n - a - t, kPage)));
        if (!read) return readAllKeys();
        if (static_cast<int>(head.size() + tail.size()) >= n) {
            for (int i = static_cast<int>(head.size()); i < n; ++i) head.push_back(tail[n - 1 - i]);
            tail.clear();
            all = true;
        }
    }
    QString pageSql(int keys) const {
        QStringList marks;
        for (int i = 0; i < keys; ++i) marks << QStringLiteral("?");
        QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)").arg(select, quoteId(object), rid, marks.join(u','));
        if (filtered()) sql += QStringLiteral(" AND ") + filterByRow;
        return sql;
    }
    // Pages are counted from the nearer end, so that the rows in view at either end are in one.
    int pageOf(int row, int* from, int* to) const {
        const int half = n / 2;
        if (row < half) {
            *from = row / kPage * kPage;
            *to = std::min(half, *from + kPage) - 1;
            return row / kPage;
        }
        const int q = (n - 1 - row) / kPage;
        *to = n - 1 - q * kPage;
        *from = std::max(half, *to - kPage + 1);
        return -1 - q;
    }
    Page& page(int row) {
        int from = 0, to = 0;
        const int p = pageOf(row, &from, &to);
        if (auto it = pages.find(p); it != pages.end() && it->second.rs.isOpen()) {
            it->second.used = ++clock;
            return it->second;
        }
        ensureKeys(from, to);
        QVariantList args;
        for (int i = from; i <= to; ++i)
            if (keyAt(i) != kNoKey) args << keyAt(i);
        const int keys = static_cast<int>(args.size());
        args << filterParams;
        Page pg;
        pg.rs = db.openRecordset(pageSql(keys), args);
        // Where each key stands in the page's recordset: a row gone since stays missing.
        QHash<qint64, int> where;
        where.reserve(keys);
        const int rows = pg.rs.recordCount();
        for (int i = 0; i < rows; ++i) {
            pg.rs.setAbsolutePosition(i);
            where.insert(pg.rs.bookmark().toLongLong(), i);
        }
        pg.from = from;
        pg.at.resize(to - from + 1);
        for (int i = from; i <= to; ++i) pg.at[i - from] = keyAt(i) == kNoKey ? -1 : where.value(keyAt(i), -1);
        pg.used = ++clock;
        if (pages.size() >= kMaxPages && !pages.count(p)) {
            auto oldest = pages.begin();
            for (auto it = pages.begin(); it != pages.end(); ++it)
                if (it->second.used < oldest->second.used) oldest = it;
            fetchedBefore += oldest->second.rs.rowsFetched();
            pages.erase(oldest);
        }
        if (auto it = pages.find(p); it != pages.end()) fetchedBefore += it->second.rs.rowsFetched();
        return pages.insert_or_assign(p, std::move(pg)).first->second;
    }
    // The columns: those of any page read, else of a recordset of no rows.
    const Recordset& columns() {
        for (const auto& [p, pg] : pages)
            if (pg.rs.isOpen()) return pg.rs;
        if (!shape.isSet() || !shape.isOpen()) shape = db.openRecordset(pageSql(0), filterParams);
        return shape;
    }
    // The page's recordset and the row's place in it.
    std::pair<Page*, int> locate(int row) {
        if (row < 0 || row >= n) raiseJet(jet::NoCurrentRecord);
        Page& pg = page(row);
        const int at = pg.at[row - pg.from];
        if (at < 0) raiseJet(jet::RecordDeleted);
        return {&pg, at};
    }
};

PagedListData& PagedList::live() const {
    if (!d_) raiseObjectNotSet();
    d_->connection();
    return *d_;
}

bool PagedList::pageable(const Database& db, const PagedQuery& query) {
    if (!db.isOpen()) return false;
    Connection& c = *db.connection();
    QString object, kind;
    if (!detail::findObject(c, query.from, &object, &kind)) return false;
    if (kind == QLatin1String("table")) return true;
    Stmt s(c, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1) WHERE cid = 0"));
    s.bind(1, object);
    return s.next() && s.column(0).toString() == QLatin1String(kRowidColumn);
}

PagedList PagedList::open(const Database& db, const PagedQuery& query) {
    auto d = std::make_shared<PagedListData>();
    d->db = db;
    d->q = query;
    Connection& c = d->connection();
    QString kind;
    if (!detail::findObject(c, query.from, &d->object, &kind)) raiseJet(jet::InputTableNotFound, query.from);
    const bool table = kind == QLatin1String("table");
    if (table && query.orderBy.size() <= 1) {
        d->rowOrder = query.orderBy.isEmpty();
        Stmt key(c, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?1) WHERE pk > 0"));
        key.bind(1, d->object);
        if (key.next() && !query.orderBy.isEmpty())
            d->rowOrder = key.column(0).toString().compare(query.orderBy[0], Qt::CaseInsensitive) == 0 &&
                          key.column(1).toString() == QLatin1String("INTEGER") && !key.next();
    }
    d->rid = table ? quoteId(d->object) + QStringLiteral(".rowid") : quoteId(QLatin1String(kRowidColumn));
    d->select = table || query.columns.trimmed() == QLatin1String("*")
                    ? query.columns
                    : quoteId(QLatin1String(kRowidColumn)) + QStringLiteral(", ") + query.columns;
    if (!query.prefixColumn.isEmpty()) {
        d->filter = QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(quoteId(query.prefixColumn));
        d->filterByRow = u'+' + d->filter;
        d->filterParams = query.params();
    }
    const QString from = quoteId(d->object);
    d->maxKey = db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(d->rid, from)).toLongLong();
    d->n = db.scalar(QStringLiteral("SELECT count(*) FROM %1%2")
                         .arg(from, d->filtered() ? QStringLiteral(" WHERE ") + d->filter : QString()),
                     d->filterParams)
               .toInt();
    if (d->filtered()) d->total = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(from)).toLongLong();
    return PagedList(std::move(d));
}

bool PagedList::isOpen() const { return d_ && d_->open && d_->db.isOpen(); }

void PagedList::close() {
    if (!d_) return;
    d_->open = false;
    d_->pages.clear();
    d_->head.clear();
    d_->tail.clear();
}

int PagedList::count() const { return live().n; }
QStringList PagedList::fieldNames() const { return live().columns().fieldNames(); }
int PagedList::fieldIndex(const QString& name) const { return live().columns().fieldIndex(name); }

QVariant PagedList::valueAt(int row, int column) const {
    auto [pg, at] = live().locate(row);
    return pg->rs.valueAt(at, column);
}

Recordset PagedList::at(int row) const {
    PagedListData& d = live();
    if (row == -1) {
        // A recordset of no rows with the list's columns.
        if (!d.shape.isSet() || !d.shape.isOpen()) d.shape = d.db.openRecordset(d.pageSql(0), d.filterParams);
        return d.shape;
    }
    auto [pg, at] = d.locate(row);
    pg->rs.setAbsolutePosition(at);
    return pg->rs;
}

qint64 PagedList::key(int row) const {
    PagedListData& d = live();
    if (row < 0 || row >= d.n) raiseJet(jet::NoCurrentRecord);
    d.ensureKeys(row, row);
    if (d.keyAt(row) == kNoKey) raiseJet(jet::RecordDeleted);
    return d.keyAt(row);
}

int PagedList::find(qint64 key) const {
    PagedListData& d = live();
    if (!d.all) {
        for (size_t i = 0; i < d.head.size(); ++i)
            if (d.head[i] == key) return static_cast<int>(i);
        for (size_t j = 0; j < d.tail.size(); ++j)
            if (d.tail[j] == key) return d.n - 1 - static_cast<int>(j);
        d.readAllKeys();
    }
    const auto it = std::find(d.head.begin(), d.head.end(), key);
    return it == d.head.end() ? -1 : static_cast<int>(it - d.head.begin());
}

qint64 PagedList::rowsFetched() const {
    if (!d_) return 0;
    qint64 n = d_->fetchedBefore;
    for (const auto& [p, pg] : d_->pages) n += pg.rs.rowsFetched();
    return n;
}

}  // namespace vw::db
