#include "jet_errors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vw::db {

QString jetDescription(int number, const QString& a, const QString& b) {
    switch (number) {
    case jet::NoCurrentRecord: return QStringLiteral("No current record.");
    case jet::UpdateWithoutAddNew: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case jet::FileNotFound: return QStringLiteral("Couldn't find file '%1'.").arg(a);
    case jet::TableExists: return QStringLiteral("Table '%1' already exists.").arg(a);
    case jet::ObjectExists: return QStringLiteral("Object '%1' already exists.").arg(a);
    case jet::FileInUse: return QStringLiteral("Couldn't use '%1'; file already in use.").arg(a);
    case jet::CannotOpenDatabase:
        return QStringLiteral("Can't open database '%1'. It may not be a database that your application "
                              "recognizes, or the file may be corrupt.")
            .arg(a);
    case jet::OpenedExclusively:
        return QStringLiteral("The Microsoft Jet database engine cannot open the file '%1'. It is already "
                              "opened exclusively by another user, or you need permission to view its data.")
            .arg(a);
    case jet::TooFewParameters: return QStringLiteral("Too few parameters. Expected %1.").arg(a.isEmpty() ? "1" : a);
    case jet::SyntaxError: return QStringLiteral("Syntax error in query expression '%1'.").arg(a);
    case jet::InputTableNotFound:
        return QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'. "
                              "Make sure it exists and that its name is spelled correctly.")
            .arg(a);
    case jet::FieldTooSmall:
        return (b.isEmpty() ? QStringLiteral("ข้อความที่ใส่ยาวเกินกว่าที่เก็บได้")
                            : QStringLiteral("ข้อความที่ใส่ยาวเกินกว่าที่เก็บได้ (ไม่เกิน %1 ตัวอักษร)").arg(b)) +
               QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ ข้อมูลที่บันทึกไว้แล้วยังอยู่ครบ [ข้อผิดพลาด 3163]");
    case jet::FieldNotUpdatable: return QStringLiteral("Field can't be updated.");
    case jet::RecordDeleted: return QStringLiteral("Record is deleted.");
    case jet::FieldDefinedTwice: return QStringLiteral("Can't define field more than once.");
    case jet::DatabaseExists: return QStringLiteral("Database already exists.");
    case jet::Locked:
        return QStringLiteral("Couldn't update; currently locked by another session on this machine.");
    case jet::ItemNotFound: return QStringLiteral("Item not found in this collection.");
    case jet::IndexedField:
        return QStringLiteral("Can't delete a field that is part of an index or is needed by the system.");
    case jet::ZeroLength:
        return QStringLiteral("ช่อง %1 ต้องมีข้อความ กรุณาใส่ข้อความ แล้วบันทึกใหม่ [ข้อผิดพลาด 3315]").arg(a);
    case jet::RequiredNull:
        return QStringLiteral("The field '%1' can't contain a Null value because the Required property for "
                              "this field is set to True.  Enter a value in this field.")
            .arg(a);
    case jet::ReadOnly:
        return QStringLiteral("บันทึกไม่ได้ เพราะแฟ้มฐานข้อมูลเป็นแบบอ่านอย่างเดียว หรือไม่มีสิทธิ์เขียน "
                              "โปรดให้ผู้ดูแลเครื่องเปิดสิทธิ์เขียนแฟ้มให้ แล้วเปิดโปรแกรมใหม่ [ข้อผิดพลาด 3027]");
    case jet::DiskError: return QStringLiteral("Disk or network error.");
    case jet::InvalidPath: return QStringLiteral("'%1' isn't a valid path.").arg(a);
    case jet::DuplicateKey:
        return QStringLiteral("The changes you requested to the table were not successful because they would "
                              "create duplicate values in the index, primary key, or relationship.");
    case jet::NotUpdatable: return QStringLiteral("Operation is not supported for this type of object.");
    case jet::ObjectInvalid: return QStringLiteral("Object invalid or no longer set.");
    case jet::ConversionError:
        return QStringLiteral("ช่องนี้รับเฉพาะตัวเลข กรุณาใส่เป็นตัวเลข แล้วบันทึกใหม่ [ข้อผิดพลาด 3421]");
    case jet::Unrecognized: return QStringLiteral("Unrecognized database format '%1'.").arg(a);
    default: break;
    }
    if (!b.isEmpty()) return QStringLiteral("%1 (%2)").arg(a, b);
    return a.isEmpty() ? QStringLiteral("Reserved error (%1); there is no message for this error.").arg(number) : a;
}

void raiseJet(int number, const QString& a, const QString& b) { throw Error(number, jetDescription(number, a, b)); }

void raiseJetField(int number, const QString& field, const QString& a, const QString& b) {
    throw Error(number, jetDescription(number, a, b), field);
}

void raiseSqlite(sqlite3* db, int rc, const QString& path, const QString& sql) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    static const QRegularExpression noTable(QStringLiteral("^no such (?:table|view): (?:main\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression exists(QStringLiteral("^(?:table|view) \"?(.+?)\"? already exists$"));
    static const QRegularExpression check(QStringLiteral("^CHECK constraint failed: (\\w+)"));
    static const QRegularExpression notNull(QStringLiteral("^NOT NULL constraint failed: (.+)$"));
    switch (primary) {
    case SQLITE_CONSTRAINT: {
        if (msg.startsWith(QLatin1String("CHECK constraint failed: vw_zls:")))
            raiseJet(jet::ZeroLength, msg.mid(static_cast<int>(qstrlen("CHECK constraint failed: vw_zls:"))));
        if (auto m = check.match(msg); m.hasMatch()) {
            const QString c = m.captured(1);
            if (c == QLatin1String("vw_len")) raiseJet(jet::FieldTooSmall);
            if (c == QLatin1String("vw_zls")) raiseJet(jet::ZeroLength, QString());
            if (c == QLatin1String("vw_rng")) raiseOverflow();
            if (c == QLatin1String("vw_typ")) raiseJet(jet::ConversionError);
        }
        if (auto m = notNull.match(msg); m.hasMatch()) raiseJet(jet::RequiredNull, m.captured(1));
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) raiseJet(jet::DuplicateKey);
        raiseJet(jet::Reserved, msg);
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raiseJet(jet::Locked);
    case SQLITE_READONLY: raiseJet(jet::ReadOnly);
    case SQLITE_NOTADB: raiseJet(jet::Unrecognized, path);
    case SQLITE_CORRUPT: raiseJet(jet::Unrecognized, path);
    case SQLITE_IOERR:
    case SQLITE_FULL: raiseJet(jet::DiskError);
    case SQLITE_CANTOPEN:
        if (!QFileInfo::exists(path)) raiseJet(jet::FileNotFound, path);
        raiseJet(jet::OpenedExclusively, path);
    case SQLITE_ERROR:
        if (auto m = noTable.match(msg); m.hasMatch()) raiseJet(jet::InputTableNotFound, m.captured(1));
        if (noColumn.match(msg).hasMatch()) raiseJet(jet::TooFewParameters, QStringLiteral("1"));
        if (auto m = exists.match(msg); m.hasMatch()) raiseJet(jet::TableExists, m.captured(1));
        if (msg.startsWith(QLatin1String("duplicate column name"))) raiseJet(jet::FieldDefinedTwice);
        if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input")))
            raiseJet(jet::SyntaxError, sql);
        break;
    default: break;
    }
    raiseJet(jet::Reserved, msg);
}

}  // namespace vw::db
