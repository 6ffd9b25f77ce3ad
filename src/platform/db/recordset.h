#pragma once

#include "field_types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vw::db {

class Database;
struct RecordsetData;

enum class EditMode { None, Edit, Add };

class Recordset;

// A field of a recordset's current row (or of its edit buffer during AddNew/Edit).
class Field {
public:
    QVariant value() const;
    void setValue(const QVariant& v);
    Field& operator=(const QVariant& v) {
        setValue(v);
        return *this;
    }
    operator QVariant() const { return value(); }
    QString name() const;
    DataType type() const;
    int size() const;
    bool updatable() const;

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetData> d, int index) : d_(std::move(d)), index_(index) {}
    std::shared_ptr<RecordsetData> d_;
    int index_;
};

// A DAO-style recordset. Rows are held as a keyset: the keys are read when it opens and
// rows are fetched a page at a time as they are visited, so a large table opens at once
// and no open statement holds the file. Copies share the recordset, as object references do.
class Recordset {
public:
    Recordset() = default;

    bool isSet() const { return static_cast<bool>(d_); }
    bool isOpen() const;
    void close();

    bool bof() const;
    bool eof() const;
    int recordCount() const;
    int absolutePosition() const;  // 0-based; -1 when there is no current row
    void setAbsolutePosition(int position);

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QStringList fieldNames() const;
    Field field(const QString& name) const;  // 3265 when missing
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }
    int fieldIndex(const QString& name) const;  // -1 when missing
    FieldDef fieldDef(int index) const;
    QVariant value(const QString& name) const;  // 3265 when missing
    QVariant value(int index) const;
    void setValue(const QString& name, const QVariant& v);  // 3265 when missing

    // Any row by position, without moving the current row (for grids).
    QVariant valueAt(int row, int column) const;

    bool updatable() const;
    EditMode editMode() const;
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();  // the current row; afterwards it reads as deleted until a move

    // Finds the first row, from the top, whose column equals the value (texts without
    // regard to case). The current row moves there; NoMatch tells when there is none.
    void findFirst(const QString& column, const QVariant& value);
    void findNext(const QString& column, const QVariant& value);
    bool noMatch() const;

    void requery();

    // The key of the current row and a move back to it.
    QVariant bookmark() const;
    void setBookmark(const QVariant& bookmark);

    // How many rows have been fetched from the file so far.
    qint64 rowsFetched() const;

    // The source as given when opened.
    QString source() const;

private:
    friend class Database;
    friend class Field;
    explicit Recordset(std::shared_ptr<RecordsetData> d) : d_(std::move(d)) {}
    RecordsetData& live() const;
    std::shared_ptr<RecordsetData> d_;
};

}  // namespace vw::db
