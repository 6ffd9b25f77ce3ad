#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// A FoxPro 2.x / dBase table (.dbf) read whole: the DOS edition kept its drug list in one.
namespace vw::migration {

struct DbfField {
    QString name;   // as stored (upper case in FoxPro files)
    char type = 'C';  // C character, N / F numeric, D date, L logical; others read as text
    int length = 0;
    int decimals = 0;
    int offset = 0;  // within a record, after the deletion flag
};

class DbfTable {
public:
    // Reads the file; a missing file is 3024, a file that is not such a table 3343, a table
    // whose header does not agree with the file's size 3049 (a file cut short, a record
    // count the file cannot hold, a header or record length that puts the records where
    // none begin). Each says in Thai which file it could not read and why.
    static DbfTable open(const QString& path);

    const QString& path() const { return path_; }
    const std::vector<DbfField>& fields() const { return fields_; }
    // A field by name without regard to case, or -1.
    int fieldIndex(const QString& name) const;
    // The records the header counts, deleted ones included.
    int storedRecordCount() const { return count_; }
    // Records not marked deleted.
    int liveRecordCount() const;

    // Each record not marked deleted, in stored order, its values in field order: C texts
    // decoded from code page 874 without their trailing blanks, N and F numbers (Null when
    // blank or not a number), D dates (Null when blank), L true / false (Null when unset).
    void forEachRecord(const std::function<void(const QVariantList&)>& record) const;

private:
    QVariant value(const char* rec, const DbfField& f) const;
    QString path_;
    QByteArray data_;
    std::vector<DbfField> fields_;
    int count_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
};

// The table a .dbf file names, as the FoxPro driver names it: the file name up to, not
// including, its first "." ("VANTREL2.DBF" is VANTREL2, "a.b.dbf" is a).
QString dbfTableName(const QString& fileName);
// The file of a table in a folder, its name matched without regard to case; empty when
// there is none.
QString findDbfFile(const QString& folder, const QString& table);

}  // namespace vw::migration
