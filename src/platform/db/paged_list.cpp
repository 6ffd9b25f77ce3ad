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
    qint64 maxKey = 0;  // rows written later stay out
    int n = 0;
    qint64 total = 0;  // rows of the table or query, when filtered
    // Keys by position: the first rows, the last rows (from the end), or every row.
    std::vector<qint64> head, tail;
    bool all = false;
    struct Page {
        Recordset rs;
        std::vector<int> at;  // each row of the page: its position in rs, or -1 when gone
        quint64 used = 0;
    };
    std::unordered_map<int, Page> pages;
    quint64 clock = 0;
    Recordset shape;           // no rows: the columns
    qint64 fetchedBefore = 0;  // by pages no longer held
    bool open = true;

    Connection& connection() const {
        if (!open || !db.isOpen()) raiseJet(jet::ObjectInvalid);
        return *db.connection();
    }
    bool filtered() const { return !filter.isEmpty(); }
    // Two ways to the matching rows in the list's order: along the order, testing each row
    // (about total / n rows for each one wanted), or every match from the prefix's index,
    // sorted. The first wins when the rows wanted are few beside the matches.
    bool byRow(qint64 wanted) const { return filtered() && qint64(n) * n > wanted * total; }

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
    // The next keys after those known at one end, read from the key known last there and up to
    // the first known at the other, so that a row another connection deleted meanwhile moves
    // no known row and none shows twice. False when that key is no longer where it stood.
    bool readOn(std::vector<qint64>& known, const std::vector<qint64>& other, bool desc, int limit) {
        const int from = std::max(0, static_cast<int>(known.size()) - 1);
        const int want = limit + (known.empty() ? 0 : 1);
        Stmt s(connection(), keySql(desc, byRow(qint64(from) + want), true), true);
        QVariantList args{maxKey};
        args << filterParams << want << from;
        s.bindAll(args);
        std::vector<qint64> out;
        out.reserve(want);
        while (s.next()) out.push_back(s.columnInt(0));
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
        // Reading every match, the sort of them costs more than its rows: a quarter will do.
        Stmt s(connection(), keySql(false, filtered() && qint64(n) * 4 > total, false), true);
        QVariantList args{maxKey};
        args << filterParams;
        s.bindAll(args);
        std::vector<qint64> keys;
        keys.reserve(n);
        while (s.next()) keys.push_back(s.columnInt(0));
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
    Page& page(int p) {
        if (auto it = pages.find(p); it != pages.end() && it->second.rs.isOpen()) {
            it->second.used = ++clock;
            return it->second;
        }
        const int from = p * kPage, to = std::min(n, from + kPage) - 1;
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
    // The page's recordset and the row's place in it.
    std::pair<Page*, int> locate(int row) {
        if (row < 0 || row >= n) raiseJet(jet::NoCurrentRecord);
        Page& pg = page(row / kPage);
        const int at = pg.at[row % kPage];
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
    QVariantList none = d->filterParams;
    d->shape = db.openRecordset(d->pageSql(0), none);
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
QStringList PagedList::fieldNames() const { return live().shape.fieldNames(); }
int PagedList::fieldIndex(const QString& name) const { return live().shape.fieldIndex(name); }

QVariant PagedList::valueAt(int row, int column) const {
    auto [pg, at] = live().locate(row);
    return pg->rs.valueAt(at, column);
}

Recordset PagedList::at(int row) const {
    PagedListData& d = live();
    if (row == -1) return d.shape;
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
