#pragma once

#include "field_types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Read-only access to the tables of a database of an earlier edition, where it stands:
// an SQLite file of this layer or a Jet file of the Windows edition.
namespace vw::db {

// What the first bytes of a file say it is.
enum class FileKind { Missing, Empty, Sqlite, Jet3, Jet4, Ace, Other };
FileKind sniffDatabaseFile(const QString& path);
bool isJetKind(FileKind kind);

struct SourceColumn {
    QString name;
    DataType type = DataType::Text;
    int size = 0;
};

class TableSource {
public:
    virtual ~TableSource() = default;
    virtual QString path() const = 0;
    virtual FileKind kind() const = 0;
    // User tables in stored order.
    virtual QStringList tableNames() const = 0;
    // The stored name of a table, compared without regard to case, or empty.
    QString storedTableName(const QString& name) const;
    bool hasTable(const QString& name) const { return !storedTableName(name).isEmpty(); }
    // A table's columns in stored order; 3265 when there is no such table.
    virtual std::vector<SourceColumn> columns(const QString& table) const = 0;
    // Hands each row, in stored order, its values in the order of columns(): Null as a null
    // QVariant, texts as QString, whole numbers as qint64, others as double, dates as
    // QDateTime, Yes/No as bool, binary as QByteArray. Stops early when row returns false.
    // Returns the rows handed over.
    virtual qint64 readRows(const QString& table, const std::function<bool(const QVariantList&)>& row) const = 0;
    virtual qint64 rowCount(const QString& table) const = 0;
};

// Opens an SQLite file of this layer read-only, or a Jet 3 / Jet 4 file through mdbtools.
// A missing file is 3024; anything else is 3343 (unrecognised format).
std::unique_ptr<TableSource> openTableSource(const QString& path);
std::unique_ptr<TableSource> openSqliteSource(const QString& path);
// Jet 3 texts are one-byte texts of a Windows code page; Thai Windows wrote code page 874.
std::unique_ptr<TableSource> openJetSource(const QString& path, const QString& jet3CodePage = QStringLiteral("CP874"));

}  // namespace vw::db
