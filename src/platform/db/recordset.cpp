#include "recordset.h"

#include "connection.h"
#include "database.h"
#include "name_index.h"
#include "platform/core/number_text.h"

#include <QHash>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace vw::db {

using detail::Connection;
using detail::quoteId;
using detail::Stmt;

namespace {
constexpr int kPage = 256;
constexpr size_t kMaxPages = 8;
}  // namespace

struct Column {
    QString name;
    FieldDef def;        // the base column's definition when known, else typed by value
    QString baseColumn;  // empty: computed, read-only
};

// Rows as the file gives them: numbers in place, texts as UTF-8 in one block, so that a
// page costs two allocations however many cells it holds.
struct RowStore {
    struct Cell {
        qint64 v = 0;      // the integer, the double's bits, or the text's offset in bytes
        quint32 len = 0;   // text and blob length
        quint8 kind = SQLITE_NULL;
    };
    int width = 0;
    std::vector<Cell> cells;
    std::string bytes;
    std::vector<char> present;
    quint64 used = 0;

    explicit RowStore(int w = 0) : width(w) {}
    int rows() const { return static_cast<int>(present.size()); }
    void resize(int n) {
        cells.resize(static_cast<size_t>(n) * width);
        present.resize(n, 0);
    }
    void read(int k, sqlite3_stmt* h, int offset) {
        Cell* out = &cells[static_cast<size_t>(k) * width];
        for (int i = 0; i < width; ++i) {
            Cell& c = out[i];
            // One call to the statement per cell; the value's own accessors take no lock.
            sqlite3_value* v = sqlite3_column_value(h, offset + i);
            c.kind = static_cast<quint8>(sqlite3_value_type(v));
            switch (c.kind) {
            case SQLITE_INTEGER: c.v = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                std::memcpy(&c.v, &d, sizeof d);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* p = c.kind == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
                c.len = static_cast<quint32>(sqlite3_value_bytes(v));
                c.v = static_cast<qint64>(bytes.size());
                bytes.append(static_cast<const char*>(p), c.len);
                break;
            }
            default: break;
            }
        }
        present[k] = 1;
    }
    void set(int k, const std::vector<QVariant>& values) {
        Cell* out = &cells[static_cast<size_t>(k) * width];
        for (int i = 0; i < width; ++i) {
            Cell& c = out[i];
            const QVariant& v = values[i];
            c = Cell();
            if (isNull(v)) continue;
            switch (v.typeId()) {
            case QMetaType::Bool: c.kind = SQLITE_INTEGER; c.v = v.toBool() ? -1 : 0; break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Short: c.kind = SQLITE_INTEGER; c.v = v.toLongLong(); break;
            case QMetaType::Double:
            case QMetaType::Float: {
                c.kind = SQLITE_FLOAT;
                const double d = v.toDouble();
                std::memcpy(&c.v, &d, sizeof d);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                c.kind = SQLITE_BLOB;
                c.v = static_cast<qint64>(bytes.size());
                c.len = static_cast<quint32>(b.size());
                bytes.append(b.constData(), b.size());
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                c.kind = SQLITE_TEXT;
                c.v = static_cast<qint64>(bytes.size());
                c.len = static_cast<quint32>(t.size());
                bytes.append(t.constData(), t.size());
            }
            }
        }
        present[k] = 1;
    }
    QVariant value(int k, int col, DataType t) const {
        const Cell& c = cells[static_cast<size_t>(k) * width + col];
        switch (c.kind) {
        case SQLITE_INTEGER:
            switch (t) {
            case DataType::Boolean: return QVariant(c.v != 0);
            case DataType::Byte:
            case DataType::Integer:
            case DataType::Long: return QVariant(static_cast<int>(c.v));
            case DataType::Currency:
            case DataType::Single:
            case DataType::Double: return QVariant(static_cast<double>(c.v));
            default: return QVariant(static_cast<qlonglong>(c.v));
            }
        case SQLITE_FLOAT: {
            double d;
            std::memcpy(&d, &c.v, sizeof d);
            return QVariant(d);
        }
        case SQLITE_TEXT: {
            // Made in place: a text copied into a variant costs two atomic counts per value.
            QVariant out{QMetaType::fromType<QString>()};
            *static_cast<QString*>(out.data()) = QString::fromUtf8(bytes.data() + c.v, c.len);
            return out;
        }
        case SQLITE_BLOB: return QVariant(QByteArray(bytes.data() + c.v, c.len));
        default: return QVariant();
        }
    }
};

namespace detail {
// What a statement gives, the same for every recordset that runs it while the schema stands:
// its columns, their positions by name, and where its rows are written.
struct RecordsetShape {
    std::vector<Column> cols;
    NameIndex index;  // column by name
    bool keyed = false;
    int rawOffset = 0;                 // result columns before the visible ones
    QString baseTable;                 // rows are written here; empty: read-only
    bool plainTable = false;           // every column is a base column: new rows need no re-read
    std::vector<FieldDef> baseFields;  // every field of the base table, for the checks of a new row
    std::vector<int> columnOfBase;     // for each base field, the column that writes it, or -1
    std::vector<QVariant> defaults;    // each column's default, as a new row starts
    // What it was made for besides the statement's text.
    bool plainSelect = false;
    QString kind;
};
}  // namespace detail
using Shape = detail::RecordsetShape;

struct RecordsetData {
    std::shared_ptr<Connection> conn;
    QString source;
    QVariantList params;
    QString sql;  // what runs, with the row id first when rows can be keyed
    bool plainSelect = false;  // one table or view, filtered and ordered only: may be keyed
    QString object, kind;      // the table or view a plain selection names
    int schema = -1;           // the schema version the columns were read at
    // A table opened by name reads its rows in row id order: keys come with the rows, a page
    // at a time, so a read from start to end scans the table once. Rows added later by
    // others (above maxKey) stay out, as in any keyset.
    bool lazy = false;
    bool more = false;  // keys past the last one known remain to be read
    qint64 maxKey = 0;
    std::shared_ptr<const Shape> shape = std::make_shared<const Shape>();
    std::vector<char> lastMask;  // the columns of the last insert, and its statement
    QString lastInsert;

    std::vector<qint64> keys;
    // Rows added or edited through this recordset since it was read: they stay in it until a
    // requery even when its selection would no longer select them. Their values as written
    // when not every column can be read back from the base table; else nothing.
    std::unordered_map<qint64, std::vector<QVariant>> written;
    RowStore all;  // unkeyed sets: every row
    std::unordered_map<int, RowStore> pages;
    quint64 clock = 0;
    int lastPage = -1;  // the page visited last, found without a lookup
    RowStore* last = nullptr;
    qint64 fetched = 0;

    int pos = -1;  // -1 before the first row; count() after the last
    bool currentDeleted = false;
    EditMode mode = EditMode::None;
    std::vector<QVariant> buffer;
    std::vector<char> assigned;
    bool noMatch = true;
    bool open = true;

    int width() const { return static_cast<int>(shape->cols.size()); }
    int count() const { return shape->keyed ? static_cast<int>(keys.size()) : all.rows(); }

    Connection& connection() const {
        if (!open) raiseJet(jet::ObjectInvalid);
        if (!conn || !conn->db) raiseJet(jet::ObjectInvalid);
        return *conn;
    }

    void describe();
    bool checkSchema();
    RowStore& keep(int p, RowStore&& pg);
    void load();
    // Keys known up to row i (all of them when i is past the end).
    // The next rows come with their keys; a jump further on, or the count, reads keys only.
    void need(int i) {
        while (more && i >= static_cast<int>(keys.size())) {
            if (i < static_cast<int>(keys.size()) + kPage) readOn();
            else readRestOfKeys();
        }
    }
    void needAll() { need(std::numeric_limits<int>::max()); }
    void readOn();
    void readRestOfKeys();
    RowStore& page(int p);
    // The store and row that hold row i, or null when the row is gone.
    RowStore* locate(int i, int* k);
    bool cell(int i, int col, QVariant* out);
    std::vector<QVariant> rowValues(int i);
    void storeRow(int i, const std::vector<QVariant>& values);
    void remember(qint64 key, const std::vector<QVariant>& values) {
        // A table opened by name selects every row it holds.
        if (!shape->keyed || lazy) return;
        auto& held = written[key];
        if (!shape->plainTable) held = values;
    }
    void fillWritten(RowStore& pg, int from);
    void dropPages() {
        pages.clear();
        lastPage = -1;
        last = nullptr;
    }
    std::vector<QVariant> reread(qint64 key);
    void requireCurrent() {
        if (currentDeleted) raiseJet(jet::RecordDeleted);
        if (pos >= 0) need(pos);
        if (pos < 0 || pos >= count()) raiseJet(jet::NoCurrentRecord);
    }
    void leaveEdit() {
        mode = EditMode::None;
        buffer.clear();
        assigned.clear();
    }
    void moveTo(int p) {
        leaveEdit();
        currentDeleted = false;
        pos = p;
    }
};

namespace {

// As Jet's "=": Null equals nothing, not even Null.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (isNull(a) || isNull(b)) return false;
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    if (aText && bText) return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    auto na = numericValue(a), nb = numericValue(b);
    if (na && nb) return *na == *nb;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

QVariant defaultAsValue(const FieldDef& f) {
    if (f.defaultValue.isEmpty()) return QVariant();
    const QString e = f.defaultValue.trimmed();
    if (e.size() >= 2 && e.startsWith(u'"') && e.endsWith(u'"'))
        return e.mid(1, e.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (auto n = parseNumberText(e)) {
        if (f.type == DataType::Double || f.type == DataType::Single || f.type == DataType::Currency) return *n;
        return static_cast<int>(*n);
    }
    return e;
}

}  // namespace

namespace {

std::shared_ptr<const Shape> makeShape(Connection& c, const QString& sql, bool plainSelect, const QString& kind) {
    // Prepared first: a selection the table no longer answers leaves the recordset as it was.
    Stmt s(c, sql, false);
    auto out = std::make_shared<Shape>();
    Shape& sh = *out;
    sh.plainSelect = plainSelect;
    sh.kind = kind;
    sqlite3_stmt* h = s.handle();
    const int n = sqlite3_column_count(h);
    const bool hidden = n > 0 && QString::fromUtf8(sqlite3_column_name(h, 0)) == QLatin1String(kRowidColumn);
    sh.rawOffset = hidden ? 1 : 0;
    QString base;
    bool oneBase = true;
    // One schema read per table, and its fields by name, not a search of them per column.
    struct BaseFields {
        explicit BaseFields(std::vector<FieldDef> f = {}) : fields(std::move(f)) {
            for (size_t i = 0; i < fields.size(); ++i) byName.insert(fields[i].name, static_cast<int>(i));
        }
        std::vector<FieldDef> fields;
        NameIndex byName;
    };
    QHash<QString, BaseFields> tableCache;
    std::vector<Column>& cols = sh.cols;
    for (int i = sh.rawOffset; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(h, i));
        if (name == QLatin1String(kRowidColumn)) continue;
        Column col;
        col.name = name;
        const char* tbl = sqlite3_column_table_name(h, i);
        const char* origin = sqlite3_column_origin_name(h, i);
        if (tbl && origin) {
            const QString t = QString::fromUtf8(tbl);
            col.baseColumn = QString::fromUtf8(origin);
            if (base.isEmpty()) base = t;
            else if (base.compare(t, Qt::CaseInsensitive) != 0) oneBase = false;
            auto known = tableCache.find(foldedName(t));
            if (known == tableCache.end())
                known = tableCache.insert(foldedName(t), BaseFields(detail::tableFields(c, t)));
            const int f = known->byName.find(col.baseColumn);
            col.def = f >= 0 ? known->fields[f] : FieldDef::of(name, DataType::Memo);
        } else {
            const char* decl = sqlite3_column_decltype(h, i);
            col.def = decl ? fieldFromDeclaration(name, QString::fromUtf8(decl), false, QVariant(), false)
                           : FieldDef::of(name, DataType::Memo);
        }
        col.def.name = name;
        sh.index.insert(name, static_cast<int>(cols.size()));
        cols.push_back(std::move(col));
    }
    // Only a plain selection is keyed; a hidden row id anywhere but first would shift the columns.
    sh.keyed = hidden && plainSelect && n == static_cast<int>(cols.size()) + 1;
    if (sh.keyed && oneBase && !base.isEmpty()) {
        sh.baseTable = base;
        sh.baseFields = tableCache.value(foldedName(base)).fields;
        sh.plainTable = kind == QLatin1String("table");
        for (const Column& col : cols)
            if (col.baseColumn.isEmpty()) sh.plainTable = false;
        // Which column writes each base field, found once rather than on every new row.
        NameIndex byBase;  // a later column of the same base field writes it
        for (size_t i = 0; i < cols.size(); ++i)
            if (!cols[i].baseColumn.isEmpty()) byBase.insert(cols[i].baseColumn, static_cast<int>(i));
        sh.columnOfBase.assign(sh.baseFields.size(), -1);
        for (size_t f = 0; f < sh.baseFields.size(); ++f) sh.columnOfBase[f] = byBase.find(sh.baseFields[f].name);
    }
    for (const Column& col : cols) sh.defaults.push_back(defaultAsValue(col.def));
    return out;
}

}  // namespace

// A statement run again (a layout read before every sheet) is described once while the
// schema stands, not once per opening.
void RecordsetData::describe() {
    Connection& c = connection();
    const int version = detail::schemaVersion(c);
    if (c.shapeCacheSchema != version || c.shapeCache.size() >= 256) {
        if (c.shapeCacheSchema != version) {
            // Another connection's change reaches this one's copy of the schema only when a
            // statement reads a table: read one first, or the columns would be described as
            // they were and kept so.
            Stmt fresh(c, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            fresh.next();
        }
        c.shapeCache.clear();
        c.shapeCacheSchema = version;
    }
    auto known = c.shapeCache.constFind(sql);
    if (known != c.shapeCache.constEnd() && known.value()->plainSelect == plainSelect && known.value()->kind == kind) {
        shape = known.value();
    } else {
        shape = makeShape(c, sql, plainSelect, kind);
        c.shapeCache.insert(sql, shape);
    }
    lastInsert.clear();
    lastMask.clear();
    schema = version;
    lazy = lazy && shape->keyed;
}

// Another connection, or this one, may have changed the table since the columns were read:
// read them again rather than show values under the wrong names. True when they changed.
bool RecordsetData::checkSchema() {
    if (detail::schemaVersion(connection()) == schema) return false;
    std::vector<QString> oldNames;
    for (const Column& col : shape->cols) oldNames.push_back(col.name);
    describe();
    dropPages();
    for (auto& w : written) w.second.clear();  // held under the old columns
    if (mode != EditMode::None) {
        std::vector<QVariant> b(shape->cols.size());
        std::vector<char> a(shape->cols.size(), 0);
        for (size_t o = 0; o < oldNames.size(); ++o) {
            const int i = shape->index.find(oldNames[o]);
            if (i >= 0) {
                b[i] = buffer[o];
                a[i] = assigned[o];
            } else if (assigned[o]) {
                leaveEdit();
                raiseJet(jet::ItemNotFound);
            }
        }
        buffer = std::move(b);
        assigned = std::move(a);
    }
    return true;
}

void RecordsetData::load() {
    Connection& c = connection();
    keys.clear();
    written.clear();
    all = RowStore(width());
    dropPages();
    more = false;
    if (lazy) {
        Stmt s(c, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteId(shape->baseTable)), true);
        if (s.next() && sqlite3_column_type(s.handle(), 0) != SQLITE_NULL) {
            maxKey = s.columnInt(0);
            more = true;
        }
    } else if (shape->keyed) {
        // Only the keys are read now; rows are fetched a page at a time when visited.
        Stmt s(c, QStringLiteral("SELECT %1 FROM (%2)").arg(quoteId(QLatin1String(kRowidColumn)), sql), true);
        s.bindAll(params);
        while (s.next()) keys.push_back(s.columnInt(0));
    } else {
        Stmt s(c, sql, true);
        s.bindAll(params);
        while (s.next()) {
            all.resize(all.rows() + 1);
            all.read(all.rows() - 1, s.handle(), shape->rawOffset);
            ++fetched;
        }
    }
    need(0);
    pos = count() > 0 ? 0 : -1;
    currentDeleted = false;
    noMatch = true;
    leaveEdit();
}

void RecordsetData::readRestOfKeys() {
    Connection& c = connection();
    Stmt s(c,
           QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid")
               .arg(quoteId(shape->baseTable)),
           true);
    s.bind(1, keys.empty() ? QVariant(std::numeric_limits<qlonglong>::min()) : QVariant(qlonglong(keys.back())));
    s.bind(2, QVariant(qlonglong(maxKey)));
    while (s.next()) keys.push_back(s.columnInt(0));
    more = false;
}

RowStore& RecordsetData::keep(int p, RowStore&& pg) {
    if (pages.size() >= kMaxPages) {
        auto oldest = pages.begin();
        for (auto it = pages.begin(); it != pages.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        pages.erase(oldest);
    }
    pg.used = ++clock;
    RowStore& stored = pages.insert_or_assign(p, std::move(pg)).first->second;
    lastPage = p;
    last = &stored;
    return stored;
}

void RecordsetData::readOn() {
    Connection& c = connection();
    checkSchema();
    const int from = static_cast<int>(keys.size());  // always a whole number of pages here
    Stmt s(c,
           QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid LIMIT %3")
               .arg(quoteId(QLatin1String(kRowidColumn)), quoteId(shape->baseTable))
               .arg(kPage),
           true);
    s.bind(1, keys.empty() ? QVariant(std::numeric_limits<qlonglong>::min()) : QVariant(qlonglong(keys.back())));
    s.bind(2, QVariant(qlonglong(maxKey)));
    RowStore pg(width());
    pg.resize(kPage);
    pg.bytes.reserve(static_cast<size_t>(kPage) * width() * 16);  // texts of a page, as a rule
    int k = 0;
    while (k < kPage && s.next()) {
        keys.push_back(s.columnInt(0));
        pg.read(k++, s.handle(), shape->rawOffset);
        ++fetched;
    }
    if (k < kPage) {
        more = false;
        pg.resize(k);
    }
    if (k > 0) keep(from / kPage, std::move(pg));
}

RowStore& RecordsetData::page(int p) {
    if (p == lastPage && last) return *last;
    if (auto it = pages.find(p); it != pages.end()) {
        it->second.used = ++clock;
        lastPage = p;
        last = &it->second;
        return it->second;
    }
    Connection& c = connection();
    checkSchema();
    const int from = p * kPage;
    const int to = std::min(count(), from + kPage);
    RowStore pg(width());
    pg.resize(to - from);
    pg.bytes.reserve(static_cast<size_t>(to - from) * width() * 16);  // texts of a page, as a rule
    bool ascending = true;
    for (int i = from + 1; i < to; ++i)
        if (keys[i] <= keys[i - 1]) ascending = false;
    const QString rid = quoteId(QLatin1String(kRowidColumn));
    QVariantList args = params;
    if (ascending) {
        // A run of rising keys is one range scan, read in key order beside the keys.
        args << keys[from] << keys[to - 1];
        Stmt s(c, QStringLiteral("SELECT * FROM (%1) WHERE %2 BETWEEN ? AND ? ORDER BY %2").arg(sql, rid), true);
        s.bindAll(args);
        int k = 0;
        while (k < to - from && s.next()) {
            const qint64 id = s.columnInt(0);
            while (k < to - from && keys[from + k] < id) ++k;
            if (k < to - from && keys[from + k] == id) {
                pg.read(k++, s.handle(), shape->rawOffset);
                ++fetched;
            }
        }
    } else {
        QHash<qint64, int> where;
        where.reserve(to - from);
        QStringList marks;
        for (int i = from; i < to; ++i) {
            where.insert(keys[i], i - from);
            marks << QStringLiteral("?");
            args << keys[i];
        }
        Stmt s(c, QStringLiteral("SELECT * FROM (%1) WHERE %2 IN (%3)").arg(sql, rid, marks.join(u',')), false);
        s.bindAll(args);
        while (s.next())
            if (auto it = where.constFind(s.columnInt(0)); it != where.constEnd()) {
                pg.read(it.value(), s.handle(), shape->rawOffset);
                ++fetched;
            }
    }
    if (!written.empty()) fillWritten(pg, from);
    return keep(p, std::move(pg));
}

// Rows of a page that the selection no longer gives but that were written through this
// recordset: read from the base table by key, or taken as written; a row gone from the table
// stays missing (deleted).
void RecordsetData::fillWritten(RowStore& pg, int from) {
    QHash<qint64, int> where;
    QStringList marks;
    QVariantList args;
    for (int k = 0; k < pg.rows(); ++k)
        if (!pg.present[k])
            if (auto w = written.find(keys[from + k]);
                w != written.end() && (shape->plainTable || !w->second.empty())) {
                where.insert(keys[from + k], k);
                marks << QStringLiteral("?");
                args << keys[from + k];
            }
    if (where.isEmpty()) return;
    QStringList what{QStringLiteral("rowid")};
    if (shape->plainTable)
        for (const Column& col : shape->cols) what << quoteId(col.baseColumn);
    Stmt s(connection(),
           QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
               .arg(what.join(u','), quoteId(shape->baseTable), marks.join(u',')),
           false);
    s.bindAll(args);
    while (s.next()) {
        const qint64 key = s.columnInt(0);
        const auto it = where.constFind(key);
        if (it == where.constEnd()) continue;
        if (shape->plainTable) pg.read(it.value(), s.handle(), 1);
        else pg.set(it.value(), written[key]);
        ++fetched;
    }
}

RowStore* RecordsetData::locate(int i, int* k) {
    RowStore* st = nullptr;
    if (!shape->keyed) {
        st = &all;
        *k = i;
    } else {
        st = &page(i / kPage);
        *k = i % kPage;
    }
    // A row deleted by someone else since the keys were read is gone.
    return st->present[*k] ? st : nullptr;
}

bool RecordsetData::cell(int i, int col, QVariant* out) {
    int k = 0;
    RowStore* st = locate(i, &k);
    if (!st) return false;
    *out = st->value(k, col, shape->cols[col].def.type);
    return true;
}

std::vector<QVariant> RecordsetData::rowValues(int i) {
    int k = 0;
    RowStore* st = locate(i, &k);
    if (!st) raiseJet(jet::RecordDeleted);
    std::vector<QVariant> r(shape->cols.size());
    for (int c = 0; c < width(); ++c) r[c] = st->value(k, c, shape->cols[c].def.type);
    return r;
}

// Puts written values into a cached row; rows not cached are fetched fresh when visited.
void RecordsetData::storeRow(int i, const std::vector<QVariant>& values) {
    if (!shape->keyed) {
        if (i >= all.rows()) all.resize(i + 1);
        all.set(i, values);
        return;
    }
    auto it = pages.find(i / kPage);
    if (it == pages.end()) return;
    RowStore& st = it->second;
    const int k = i % kPage;
    if (k >= st.rows()) st.resize(k + 1);
    st.set(k, values);
}

std::vector<QVariant> RecordsetData::reread(qint64 key) {
    Connection& c = connection();
    QVariantList args = params;
    args << key;
    Stmt s(c, QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?").arg(sql, quoteId(QLatin1String(kRowidColumn))), true);
    s.bindAll(args);
    std::vector<QVariant> r;
    if (s.next()) {
        RowStore one(width());
        one.resize(1);
        one.read(0, s.handle(), shape->rawOffset);
        r.resize(shape->cols.size());
        for (int i = 0; i < width(); ++i) r[i] = one.value(0, i, shape->cols[i].def.type);
        ++fetched;
    }
    return r;
}

// ---- opening ----

Recordset Database::openRecordset(const QString& source, const QVariantList& params) const {
    Connection& c = live();
    auto d = std::make_shared<RecordsetData>();
    d->conn = conn_;
    d->source = source;
    d->params = params;
    const QString rid = quoteId(QLatin1String(kRowidColumn));

    QString sql = source.trimmed();
    while (sql.endsWith(u';')) sql.chop(1);
    const auto tokens = detail::tokenizeSql(sql);
    if (tokens.size() == 1 && (tokens[0].kind == detail::SqlToken::Word || tokens[0].kind == detail::SqlToken::Name)) {
        // A name alone, whatever it begins with, is a table or a stored query.
        const QString name = detail::unquote(tokens[0].text);
        if (!detail::findObject(c, name, &d->object, &d->kind)) raiseJet(jet::InputTableNotFound, name);
        d->plainSelect = true;
        if (d->kind == QLatin1String("table")) {
            sql = QStringLiteral("SELECT rowid AS %1, * FROM %2 ORDER BY rowid").arg(rid, quoteId(d->object));
            d->lazy = true;
        } else {
            sql = QStringLiteral("SELECT * FROM %1").arg(quoteId(d->object));
        }
    } else {
        sql = detail::withRowId(c, sql, &d->object, &d->kind, &d->plainSelect);
    }
    d->sql = sql;
    d->describe();
    d->load();
    return Recordset(std::move(d));
}

// ---- navigation ----

RecordsetData& Recordset::live() const {
    if (!d_) raiseObjectNotSet();
    if (!d_->open || !d_->conn || !d_->conn->db) raiseJet(jet::ObjectInvalid);
    return *d_;
}

bool Recordset::isOpen() const { return d_ && d_->open && d_->conn && d_->conn->db; }

void Recordset::close() {
    if (d_) {
        d_->open = false;
        d_->all = RowStore();
        d_->keys.clear();
        d_->dropPages();
    }
}

bool Recordset::bof() const {
    auto& d = live();
    d.need(0);
    return d.count() == 0 || d.pos < 0;
}

bool Recordset::eof() const {
    auto& d = live();
    d.need(std::max(d.pos, 0));
    return d.count() == 0 || d.pos >= d.count();
}

int Recordset::recordCount() const {
    auto& d = live();
    d.needAll();
    return d.count();
}

int Recordset::absolutePosition() const {
    auto& d = live();
    if (d.pos >= 0) d.need(d.pos);
    if (d.currentDeleted || d.pos < 0 || d.pos >= d.count()) return -1;
    return d.pos;
}

void Recordset::setAbsolutePosition(int position) {
    auto& d = live();
    d.need(position);
    if (position < 0 || position >= d.count()) raiseJet(jet::NoCurrentRecord);
    d.moveTo(position);
}

void Recordset::moveFirst() {
    auto& d = live();
    d.need(0);
    if (d.count() == 0) raiseJet(jet::NoCurrentRecord);
    d.moveTo(0);
}

void Recordset::moveLast() {
    auto& d = live();
    d.needAll();
    if (d.count() == 0) raiseJet(jet::NoCurrentRecord);
    d.moveTo(d.count() - 1);
}

void Recordset::moveNext() {
    auto& d = live();
    d.need(std::max(d.pos, 0));
    if (d.pos >= d.count() || d.count() == 0) raiseJet(jet::NoCurrentRecord);
    // After a delete the row that followed already stands at pos.
    d.moveTo(d.currentDeleted ? d.pos : d.pos + 1);
}

void Recordset::movePrevious() {
    auto& d = live();
    if (d.pos < 0 || d.count() == 0) raiseJet(jet::NoCurrentRecord);
    d.moveTo(d.pos - 1);
}

// ---- fields ----

int Recordset::fieldCount() const { return static_cast<int>(live().shape->cols.size()); }

QStringList Recordset::fieldNames() const {
    QStringList out;
    for (const auto& c : live().shape->cols) out << c.name;
    return out;
}

int Recordset::fieldIndex(const QString& name) const { return live().shape->index.find(name); }

Field Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) raiseJet(jet::ItemNotFound, name);
    return Field(d_, i);
}

Field Recordset::field(int index) const {
    if (index < 0 || index >= fieldCount()) raiseJet(jet::ItemNotFound);
    return Field(d_, index);
}

FieldDef Recordset::fieldDef(int index) const {
    auto& d = live();
    if (index < 0 || index >= static_cast<int>(d.shape->cols.size())) raiseJet(jet::ItemNotFound);
    return d.shape->cols[index].def;
}

QVariant Recordset::valueAt(int row, int column) const {
    auto& d = live();
    d.need(row);
    if (row < 0 || row >= d.count()) raiseJet(jet::NoCurrentRecord);
    if (column < 0 || column >= static_cast<int>(d.shape->cols.size())) raiseJet(jet::ItemNotFound);
    QVariant v;
    if (!d.cell(row, column, &v)) raiseJet(jet::RecordDeleted);
    return v;
}

namespace {
QVariant currentValue(RecordsetData& d, int index) {
    if (d.mode != EditMode::None) return d.buffer[index];
    d.requireCurrent();
    QVariant v;
    if (!d.cell(d.pos, index, &v)) raiseJet(jet::RecordDeleted);
    return v;
}
}  // namespace

QVariant Field::value() const {
    if (!d_ || !d_->open) raiseJet(jet::ObjectInvalid);
    return currentValue(*d_, index_);
}

QVariant Recordset::value(int index) const {
    auto& d = live();
    if (index < 0 || index >= static_cast<int>(d.shape->cols.size())) raiseJet(jet::ItemNotFound);
    // A read along the rows finds its row in the page visited last.
    if (d.shape->keyed && d.mode == EditMode::None && !d.currentDeleted && d.last && d.pos >= 0 &&
        d.pos / kPage == d.lastPage) {
        const int k = d.pos % kPage;
        if (k < d.last->rows() && d.last->present[k]) return d.last->value(k, index, d.shape->cols[index].def.type);
    }
    return currentValue(d, index);
}

namespace {
void assign(RecordsetData& d, int index, const QVariant& v) {
    if (d.mode == EditMode::None) raiseJet(jet::UpdateWithoutAddNew);
    const Column& col = d.shape->cols[index];
    if (col.baseColumn.isEmpty() || d.shape->baseTable.isEmpty() || col.def.autoIncrement)
        raiseJet(jet::FieldNotUpdatable);
    d.buffer[index] = toStorage(col.def, v, d.shape->baseTable);
    d.assigned[index] = 1;
}
}  // namespace

void Field::setValue(const QVariant& v) {
    if (!d_ || !d_->open) raiseJet(jet::ObjectInvalid);
    assign(*d_, index_, v);
}

QVariant Recordset::value(const QString& name) const {
    const int i = live().shape->index.find(name);
    if (i < 0) raiseJet(jet::ItemNotFound);
    return value(i);
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    auto& d = live();
    const int i = d.shape->index.find(name);
    if (i < 0) raiseJet(jet::ItemNotFound);
    assign(d, i, v);
}

QString Field::name() const { return d_->shape->cols[index_].name; }
DataType Field::type() const { return d_->shape->cols[index_].def.type; }
int Field::size() const { return d_->shape->cols[index_].def.size; }
bool Field::updatable() const {
    const Column& c = d_->shape->cols[index_];
    return !d_->shape->baseTable.isEmpty() && !c.baseColumn.isEmpty() && !c.def.autoIncrement;
}

// ---- editing ----

bool Recordset::updatable() const { return !live().shape->baseTable.isEmpty(); }
EditMode Recordset::editMode() const { return live().mode; }

void Recordset::addNew() {
    auto& d = live();
    if (d.shape->baseTable.isEmpty()) raiseJet(jet::ReadOnly);
    d.mode = EditMode::Add;
    d.buffer = d.shape->defaults;
    d.assigned.assign(d.shape->cols.size(), 0);
}

void Recordset::edit() {
    auto& d = live();
    d.checkSchema();
    if (d.shape->baseTable.isEmpty()) raiseJet(jet::ReadOnly);
    d.requireCurrent();
    d.buffer = d.rowValues(d.pos);
    d.assigned.assign(d.shape->cols.size(), 0);
    d.mode = EditMode::Edit;
}

void Recordset::cancelUpdate() {
    auto& d = live();
    if (d.mode == EditMode::None) raiseJet(jet::UpdateWithoutAddNew);
    d.leaveEdit();
}

void Recordset::update() {
    auto& d = live();
    if (d.mode == EditMode::None) raiseJet(jet::UpdateWithoutAddNew);
    Connection& c = d.connection();
    // Columns read again since the edit began cannot be kept as the buffer holds them.
    const bool changed = d.checkSchema();
    if (d.shape->baseTable.isEmpty()) raiseJet(jet::ReadOnly);
    const int width = d.width();
    if (d.mode == EditMode::Add) {
        for (size_t f = 0; f < d.shape->baseFields.size(); ++f) {
            const FieldDef& def = d.shape->baseFields[f];
            const int i = d.shape->columnOfBase[f];
            if (i >= 0 && d.assigned[i]) checkRequired(def, d.buffer[i]);
            else if (def.defaultValue.isEmpty()) checkRequired(def, QVariant());
        }
        if (d.lastInsert.isEmpty() || d.lastMask != d.assigned) {
            // The statement text changes only with the set of columns given.
            QStringList names, marks;
            for (int i = 0; i < width; ++i)
                if (d.assigned[i]) {
                    names << quoteId(d.shape->cols[i].baseColumn);
                    marks << QStringLiteral("?");
                }
            d.lastInsert = names.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteId(d.shape->baseTable))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoteId(d.shape->baseTable), names.join(u','), marks.join(u','));
            d.lastMask = d.assigned;
        }
        // A new row goes after every row of the set.
        d.needAll();
        {
            Stmt s(c, d.lastInsert, true);
            int mark = 1;
            for (int i = 0; i < width; ++i)
                if (d.assigned[i]) s.bind(mark++, d.buffer[i]);
            s.run();
        }
        const qint64 key = sqlite3_last_insert_rowid(c.db);
        std::vector<QVariant> r;
        if (d.shape->plainTable && !changed) {
            r = std::move(d.buffer);
            for (int i = 0; i < width; ++i)
                if (d.shape->cols[i].def.autoIncrement) r[i] = static_cast<int>(key);
        } else {
            r = d.reread(key);
            if (r.empty()) {
                // Not selected by the selection: kept as given.
                r = std::move(d.buffer);
                for (int i = 0; i < width; ++i)
                    if (d.shape->cols[i].def.autoIncrement) r[i] = static_cast<int>(key);
            }
        }
        const int at = d.count();
        if (d.shape->keyed) d.keys.push_back(key);
        if (d.lazy) d.maxKey = std::max(d.maxKey, key);
        d.remember(key, r);
        d.storeRow(at, r);
    } else {
        const qint64 key = d.keys[d.pos];
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < width; ++i)
            if (d.assigned[i]) {
                sets << quoteId(d.shape->cols[i].baseColumn) + QStringLiteral(" = ?");
                values << d.buffer[i];
            }
        if (!sets.isEmpty()) {
            values << key;
            Stmt s(c,
                   QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteId(d.shape->baseTable), sets.join(u',')),
                   true);
            s.bindAll(values);
            s.run();
            if (sqlite3_changes(c.db) == 0) raiseJet(jet::RecordDeleted);
        }
        std::vector<QVariant> r = d.shape->plainTable && !changed ? d.buffer : d.reread(key);
        if (r.empty()) r = d.buffer;
        d.remember(key, r);
        d.storeRow(d.pos, r);
    }
    d.leaveEdit();
}

void Recordset::deleteCurrent() {
    auto& d = live();
    d.checkSchema();
    if (d.shape->baseTable.isEmpty()) raiseJet(jet::ReadOnly);
    if (d.mode != EditMode::None) d.leaveEdit();
    d.requireCurrent();
    d.needAll();  // the rows after it move up by one
    Connection& c = d.connection();
    const qint64 key = d.keys[d.pos];
    {
        Stmt s(c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteId(d.shape->baseTable)), true);
        s.bind(1, key);
        s.run();
    }
    d.keys.erase(d.keys.begin() + d.pos);
    d.written.erase(key);
    d.dropPages();
    d.currentDeleted = true;
}

// ---- finding ----

void Recordset::findFirst(const QString& column, const QVariant& value) {
    auto& d = live();
    const int ci = fieldIndex(column);
    if (ci < 0) raiseJet(jet::ItemNotFound);
    for (int i = 0; d.need(i), i < d.count(); ++i) {
        QVariant v;
        if (d.cell(i, ci, &v) && sameValue(v, value)) {
            d.moveTo(i);
            d.noMatch = false;
            return;
        }
    }
    d.noMatch = true;
}

void Recordset::findNext(const QString& column, const QVariant& value) {
    auto& d = live();
    const int ci = fieldIndex(column);
    if (ci < 0) raiseJet(jet::ItemNotFound);
    const int from = d.currentDeleted ? d.pos : d.pos + 1;
    for (int i = std::max(0, from); d.need(i), i < d.count(); ++i) {
        QVariant v;
        if (d.cell(i, ci, &v) && sameValue(v, value)) {
            d.moveTo(i);
            d.noMatch = false;
            return;
        }
    }
    d.noMatch = true;
}

bool Recordset::noMatch() const { return live().noMatch; }

void Recordset::requery() {
    auto& d = live();
    // The table may have changed since it opened: its columns are read again too.
    d.describe();
    d.load();
}

QVariant Recordset::bookmark() const {
    auto& d = live();
    d.requireCurrent();
    return d.shape->keyed ? QVariant(static_cast<qlonglong>(d.keys[d.pos])) : QVariant(d.pos);
}

void Recordset::setBookmark(const QVariant& bookmark) {
    auto& d = live();
    if (!d.shape->keyed) return setAbsolutePosition(bookmark.toInt());
    const qint64 key = bookmark.toLongLong();
    d.needAll();
    for (int i = 0; i < d.count(); ++i)
        if (d.keys[i] == key) return d.moveTo(i);
    raiseJet(jet::InvalidBookmark);
}

qint64 Recordset::rowsFetched() const { return d_ ? d_->fetched : 0; }

QString Recordset::source() const { return live().source; }

}  // namespace vw::db
