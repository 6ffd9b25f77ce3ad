// Jet 3 and Jet 4 files of the Windows edition, read through mdbtools' libmdb.
#include "table_source.h"

#include "jet_errors.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <mdbtools.h>

namespace vw::db {

namespace {

DataType typeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL: return DataType::Boolean;
    case MDB_BYTE: return DataType::Byte;
    case MDB_INT: return DataType::Integer;
    case MDB_LONGINT: return DataType::Long;
    case MDB_MONEY: return DataType::Currency;
    case MDB_FLOAT: return DataType::Single;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return DataType::Double;
    case MDB_DATETIME: return DataType::Date;
    case MDB_MEMO: return DataType::Memo;
    case MDB_OLE:
    case MDB_BINARY: return DataType::LongBinary;
    default: return DataType::Text;
    }
}

// Jet keeps a date as days since 30 December 1899 with the time as the fraction; before
// that day the whole days count back while the fraction still runs forward.
QDateTime fromJetDate(double v) {
    double days = std::trunc(v);
    qint64 ms = std::llround(std::fabs(v - days) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += v < 0 ? -1 : 1;
    }
    // Date and time apart, so that no time zone's shifts move a stored value.
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)),
                     QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

// The handle and its catalogue, closed with the reader.
struct Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

// One table opened for reading, with every column bound.
struct OpenTable {
    MdbTableDef* def = nullptr;
    std::vector<std::vector<char>> buffers;
    std::vector<int> lengths;
    ~OpenTable() {
        if (def) mdb_free_tabledef(def);
    }
};

constexpr size_t kBindSize = 1 << 16;  // a memo up to 64 KB of text

class JetSource final : public TableSource {
public:
    JetSource(const QString& path, const QString& codePage) : path_(path) {
        kind_ = sniffDatabaseFile(path);
        if (kind_ == FileKind::Missing) raiseJet(jet::FileNotFound, path);
        if (kind_ != FileKind::Jet3 && kind_ != FileKind::Jet4) raiseJet(jet::Unrecognized, path);
        // libmdb takes the Jet 3 code page from the environment when it opens a file.
        const char* before = std::getenv("MDB_JET3_CHARSET");
        const QByteArray saved = before ? QByteArray(before) : QByteArray();
        ::setenv("MDB_JET3_CHARSET", codePage.toLatin1().constData(), 1);
        h_.mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (before) ::setenv("MDB_JET3_CHARSET", saved.constData(), 1);
        else ::unsetenv("MDB_JET3_CHARSET");
        if (!h_.mdb || !mdb_read_catalog(h_.mdb, MDB_TABLE)) raiseJet(jet::Unrecognized, path);
        mdb_set_bind_size(h_.mdb, kBindSize);
        mdb_set_boolean_fmt_numbers(h_.mdb);
        for (unsigned i = 0; i < h_.mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h_.mdb->catalog, i));
            if (e->object_type == MDB_TABLE && mdb_is_user_table(e)) tables_ << QString::fromUtf8(e->object_name);
        }
    }

    QString path() const override { return path_; }
    FileKind kind() const override { return kind_; }
    QStringList tableNames() const override { return tables_; }

    std::vector<SourceColumn> columns(const QString& table) const override {
        OpenTable t;
        open(table, t, false);
        std::vector<SourceColumn> out;
        for (unsigned i = 0; i < t.def->num_cols; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
            const DataType type = typeOf(c->col_type);
            // Jet 4 stores text sizes in bytes of UCS-2.
            int size = c->col_size;
            if (type == DataType::Text && kind_ == FileKind::Jet4) size /= 2;
            out.push_back({QString::fromUtf8(c->name), type, size});
        }
        return out;
    }

    qint64 rowCount(const QString& table) const override {
        OpenTable t;
        open(table, t, false);
        return t.def->num_rows;
    }

    qint64 readRows(const QString& table, const std::function<bool(const QVariantList&)>& row) const override {
        OpenTable t;
        open(table, t, true);
        const unsigned n = t.def->num_cols;
        std::vector<MdbColumn*> cols(n);
        for (unsigned i = 0; i < n; ++i) cols[i] = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
        mdb_rewind_table(t.def);
        qint64 count = 0;
        QVariantList values;
        while (mdb_fetch_row(t.def)) {
            values.clear();
            for (unsigned i = 0; i < n; ++i) values << cell(t, cols[i], i);
            ++count;
            if (!row(values)) break;
        }
        return count;
    }

private:
    void open(const QString& table, OpenTable& t, bool bind) const {
        const QString stored = storedTableName(table);
        if (stored.isEmpty()) raiseJet(jet::InputTableNotFound, table);
        QByteArray name = stored.toUtf8();
        t.def = mdb_read_table_by_name(h_.mdb, name.data(), MDB_TABLE);
        if (!t.def || !mdb_read_columns(t.def)) raiseJet(jet::Unrecognized, path_);
        if (!bind) return;
        t.buffers.assign(t.def->num_cols, std::vector<char>(kBindSize));
        t.lengths.assign(t.def->num_cols, 0);
        for (unsigned i = 0; i < t.def->num_cols; ++i)
            mdb_bind_column(t.def, static_cast<int>(i) + 1, t.buffers[i].data(), &t.lengths[i]);
    }

    QVariant cell(OpenTable& t, MdbColumn* c, unsigned i) const {
        const int len = t.lengths[i];
        const char* text = t.buffers[i].data();
        if (c->col_type == MDB_BOOL) return QVariant(len > 0 && text[0] == '1');
        // libmdb gives no length for a Null; Jet's zero-length text reads the same.
        if (len <= 0) return QVariant();
        switch (c->col_type) {
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT: return QVariant(QByteArray(text, len).trimmed().toLongLong());
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC: {
            // libmdb writes numbers in the process's locale; a decimal comma reads as a point.
            QByteArray t = QByteArray(text, len).trimmed();
            bool ok = false;
            double v = t.toDouble(&ok);
            if (!ok) v = t.replace(',', '.').toDouble(&ok);
            return ok ? QVariant(v) : QVariant();
        }
        case MDB_DATETIME:
            // The raw value rather than libmdb's text, which knows only years after 1900.
            return QVariant(fromJetDate(mdb_get_double(h_.mdb->pg_buf, c->cur_value_start)));
        case MDB_OLE:
        case MDB_BINARY: {
            if (c->col_type == MDB_BINARY) return QVariant(QByteArray(text, len));
            size_t size = 0;
            void* blob = mdb_ole_read_full(h_.mdb, c, &size);
            if (!blob) return QVariant();
            QByteArray out(static_cast<const char*>(blob), static_cast<qsizetype>(size));
            g_free(blob);
            return QVariant(out);
        }
        default: return QVariant(QString::fromUtf8(text, len));
        }
    }

    QString path_;
    FileKind kind_ = FileKind::Other;
    Handle h_;
    QStringList tables_;
};

}  // namespace

std::unique_ptr<TableSource> openJetSource(const QString& path, const QString& jet3CodePage) {
    return std::make_unique<JetSource>(path, jet3CodePage);
}

}  // namespace vw::db
