#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace vw::db {

// DAO's type codes. A counter is a Long with autoIncrement set.
enum class DataType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct FieldDef {
    QString name;
    DataType type = DataType::Text;
    int size = 50;  // characters for Text; the type's own size in bytes otherwise
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;  // a Jet expression: "" is the empty text, 0 a number
    bool autoIncrement = false;

    static FieldDef text(const QString& name, int size);
    static FieldDef of(const QString& name, DataType type);
    static FieldDef counter(const QString& name);
};

// The size a numeric type reports, as Jet gives it.
int typeSize(DataType type);
bool isTextType(DataType type);
bool isNumericType(DataType type);

// How a field is declared in SQLite and read back from the declaration.
QString columnSql(const FieldDef& f);
// The declared type alone, without the field's rules (length, range, required, default): a
// column of it reads back as the field's type.
QString typeDeclaration(const FieldDef& f);
FieldDef fieldFromDeclaration(const QString& name, const QString& declared, bool notNull,
                              const QVariant& sqliteDefault, bool primaryKey);

// Converts a value assigned to a field into what is stored, as Jet converts it:
// numbers from texts, whole numbers rounded half to even and range-checked, booleans as -1/0.
// Raises 3421 (conversion), 6 (overflow), 3163 (too long), 3315 (zero length) as Jet does.
QVariant toStorage(const FieldDef& f, const QVariant& value, const QString& tableName = QString());
// The checks that wait for Update: required fields.
void checkRequired(const FieldDef& f, const QVariant& stored);

// A value read from the file, typed by the field's declaration.
QVariant fromStorage(DataType type, const QVariant& raw);

}  // namespace vw::db
