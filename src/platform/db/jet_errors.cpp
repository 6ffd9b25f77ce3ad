#include "jet_errors.h"

#include "platform/core/file_errors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vw::db {

namespace {

// The name of a file without its folder, as the texts name it.
QString fileName(const QString& path) {
    const QString n = QFileInfo(path).fileName();
    return n.isEmpty() ? path : n;
}

// A column as the texts name it: without the table in front.
QString columnName(const QString& name) { return name.mid(name.lastIndexOf(u'.') + 1); }

QString detailOf(const QString& a, const QString& b) {
    if (a.isEmpty() && b.isEmpty()) return QString();
    if (b.isEmpty()) return QStringLiteral(" (%1)").arg(a);
    if (a.isEmpty()) return QStringLiteral(" (%1)").arg(b);
    return QStringLiteral(" (%1: %2)").arg(a, b);
}

QString jetText(int number, const QString& a, const QString& b) {
    switch (number) {
    case jet::NoCurrentRecord:
        return QStringLiteral("ไม่มีรายการที่เลือกอยู่ (ไม่มีข้อมูล หรือเลื่อนเลยรายการแรกหรือรายการสุดท้ายไปแล้ว) "
                              "กรุณาเลือกรายการก่อน แล้วลองใหม่");
    case jet::UpdateWithoutAddNew:
        return QStringLiteral("บันทึกไม่ได้ เพราะยังไม่ได้เริ่มเพิ่มหรือแก้ไขรายการ กรุณากดเพิ่มหรือแก้ไขก่อน แล้วบันทึกใหม่");
    case jet::FileNotFound:
        if (a.trimmed().isEmpty()) return QStringLiteral("ไม่พบแฟ้มที่ต้องใช้ กรุณาตรวจสอบว่าแฟ้มยังอยู่ในโฟลเดอร์ของโปรแกรม แล้วลองใหม่");
        return QString();
    case jet::TableExists:
        return QStringLiteral("มีตาราง %1 อยู่ในฐานข้อมูลแล้ว จึงสร้างซ้ำไม่ได้ ตารางเดิมและข้อมูลในตารางยังอยู่ครบ").arg(a);
    case jet::ObjectExists:
        return QStringLiteral("มี %1 อยู่ในฐานข้อมูลแล้ว จึงสร้างซ้ำไม่ได้ ของเดิมยังอยู่ครบ").arg(a);
    case jet::FileInUse:
        return QStringLiteral("แฟ้ม %1 กำลังเปิดใช้อยู่ในโปรแกรมอื่น (หรือโปรแกรมนี้อีกหน้าต่างหนึ่ง) "
                              "กรุณาปิดโปรแกรมนั้น แล้วลองใหม่")
            .arg(fileName(a));
    case jet::CannotOpenDatabase:
    case jet::Unrecognized:
    case jet::OpenedExclusively:
    case jet::InvalidPath:
        if (!a.trimmed().isEmpty()) return QString();
        return QStringLiteral("เปิดแฟ้มฐานข้อมูลไม่ได้ (แฟ้มเสียหาย ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ หรือโปรแกรมอื่นเปิดใช้อยู่) "
                              "กรุณาปิดโปรแกรมอื่นที่ใช้แฟ้มนี้ หรือนำแฟ้มสำรองที่ใช้ได้มาวางแทน แล้วเปิดโปรแกรมใหม่");
    case jet::TooFewParameters:
        return QStringLiteral("ฐานข้อมูลไม่มีคอลัมน์ที่คำสั่งนี้ต้องใช้ (ขาด %1 คอลัมน์) ฐานข้อมูลอาจเป็นรุ่นเก่าหรือไม่ครบ "
                              "กรุณาปิดแล้วเปิดโปรแกรมใหม่ หากยังไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม")
            .arg(a.isEmpty() ? QStringLiteral("1") : a);
    case jet::SyntaxError:
        return QStringLiteral("คำสั่งค้นหาข้อมูลเขียนไม่ถูกต้อง จึงทำไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม (คำสั่ง: %1)").arg(a);
    case jet::InputTableNotFound:
        return QStringLiteral("ไม่พบตาราง %1 ในฐานข้อมูล ฐานข้อมูลอาจไม่ครบหรือเป็นรุ่นเก่า "
                              "กรุณาปิดแล้วเปิดโปรแกรมใหม่ให้โปรแกรมสร้างตารางที่ขาด หากยังไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม")
            .arg(a);
    case jet::FieldTooSmall:
        return (b.isEmpty() ? QStringLiteral("ข้อความที่ใส่ยาวเกินกว่าที่เก็บได้")
                            : QStringLiteral("ข้อความที่ใส่ยาวเกินกว่าที่เก็บได้ (ไม่เกิน %1 ตัวอักษร)").arg(b)) +
               QStringLiteral(" กรุณาพิมพ์ให้สั้นลง แล้วบันทึกใหม่ ข้อมูลที่บันทึกไว้แล้วยังอยู่ครบ");
    case jet::FieldNotUpdatable:
        return QStringLiteral("ช่องนี้แก้ไขไม่ได้ (โปรแกรมเป็นผู้ใส่ค่าเอง) ค่าเดิมยังอยู่ครบ");
    case jet::RecordDeleted:
        return QStringLiteral("รายการนี้ถูกลบไปแล้ว (อาจลบจากอีกหน้าต่างหนึ่ง) กรุณาเลือกรายการอื่น");
    case jet::FieldDefinedTwice:
        return QStringLiteral("มีคอลัมน์ชื่อนี้ในตารางอยู่แล้ว จึงเพิ่มซ้ำไม่ได้ ตารางยังเหมือนเดิม");
    case jet::DatabaseExists:
        return QStringLiteral("มีแฟ้มฐานข้อมูล %1 อยู่แล้ว จึงสร้างทับไม่ได้ แฟ้มเดิมยังอยู่ครบ "
                              "กรุณาย้ายหรือเปลี่ยนชื่อแฟ้มเดิมก่อน แล้วลองใหม่")
            .arg(fileName(a));
    case jet::Locked:
        return QStringLiteral("บันทึกไม่ได้ในขณะนี้ เพราะอีกหน้าต่างหนึ่งหรือโปรแกรมอื่นกำลังใช้ข้อมูลนี้อยู่ "
                              "กรุณารอสักครู่ แล้วบันทึกใหม่ ข้อมูลที่บันทึกไว้แล้วยังอยู่ครบ");
    case jet::ItemNotFound:
        if (a.isEmpty())
            return QStringLiteral("ไม่พบรายการหรือคอลัมน์ที่ต้องการในข้อมูลที่เปิดอยู่ กรุณาตรวจสอบชื่อที่ใช้ แล้วลองใหม่");
        return QStringLiteral("ไม่พบคอลัมน์ %1 ในข้อมูลที่เปิดอยู่ (เช่น รูปแบบสติกเกอร์ใช้ชื่อคอลัมน์ที่ไม่มี) "
                              "กรุณาแก้ให้ใช้ชื่อคอลัมน์ที่มี แล้วลองใหม่")
            .arg(a);
    case jet::IndexedField:
        return QStringLiteral("ลบคอลัมน์นี้ไม่ได้ เพราะเป็นส่วนหนึ่งของดัชนีหรือระบบต้องใช้ ตารางยังเหมือนเดิม");
    case jet::ZeroLength: return QStringLiteral("ช่อง %1 ต้องมีข้อความ กรุณาใส่ข้อความ แล้วบันทึกใหม่").arg(a);
    case jet::RequiredNull:
        return QStringLiteral("ช่อง %1 ต้องมีข้อมูล กรุณาใส่ข้อมูล แล้วบันทึกใหม่ ข้อมูลที่บันทึกไว้แล้วยังอยู่ครบ")
            .arg(columnName(a));
    case jet::ReadOnly:
        return QStringLiteral("บันทึกไม่ได้ เพราะแฟ้มฐานข้อมูลเป็นแบบอ่านอย่างเดียว หรือไม่มีสิทธิ์เขียน "
                              "โปรดให้ผู้ดูแลเครื่องเปิดสิทธิ์เขียนแฟ้มให้ แล้วเปิดโปรแกรมใหม่");
    case jet::DiskError:
        return QStringLiteral("อ่านหรือเขียนฐานข้อมูลบนดิสก์ไม่สำเร็จ (ดิสก์เต็ม ดิสก์เสีย หรือเครือข่ายหลุด) "
                              "กรุณาตรวจสอบดิสก์หรือการเชื่อมต่อเครือข่าย แล้วลองใหม่");
    case jet::DuplicateKey:
        return QStringLiteral("บันทึกไม่ได้ เพราะมีรายการที่ใช้รหัสนี้อยู่แล้ว กรุณาใช้รหัสอื่น หรือแก้ไขรายการเดิมแทน");
    case jet::NotUpdatable:
        return QStringLiteral("ทำคำสั่งนี้กับข้อมูลชุดนี้ไม่ได้ (ข้อมูลชุดนี้ใช้อ่านอย่างเดียว) ข้อมูลยังเหมือนเดิม");
    case jet::ObjectInvalid:
        return QStringLiteral("ข้อมูลที่เปิดไว้ถูกปิดไปแล้ว กรุณาปิดหน้าจอนี้แล้วเปิดใหม่");
    case jet::ConversionError: return QStringLiteral("ช่องนี้รับเฉพาะตัวเลข กรุณาใส่เป็นตัวเลข แล้วบันทึกใหม่");
    case jet::InvalidArgument:
        return QStringLiteral("ค่าที่ให้ฐานข้อมูลไม่ถูกต้อง%1 ข้อมูลยังเหมือนเดิม โปรดแจ้งผู้ดูแลโปรแกรม").arg(detailOf(a, b));
    case jet::NoTransaction:
        return QStringLiteral("ไม่มีงานบันทึกที่เริ่มไว้ให้ยืนยันหรือยกเลิก ข้อมูลยังเหมือนเดิม โปรดแจ้งผู้ดูแลโปรแกรม");
    case jet::InvalidName:
        return QStringLiteral("ใช้ชื่อ %1 ในฐานข้อมูลไม่ได้ (ชื่อว่าง หรือเป็นชื่อที่ระบบใช้เอง) กรุณาใช้ชื่ออื่น").arg(a);
    case jet::InvalidBookmark:
        return QStringLiteral("ไม่พบรายการที่จำไว้ (อาจถูกลบหรือข้อมูลถูกเปิดใหม่) กรุณาเลือกรายการใหม่");
    case jet::NoFieldDefined:
        return QStringLiteral("สร้างตารางหรือดัชนีไม่ได้ เพราะยังไม่มีคอลัมน์ โปรดแจ้งผู้ดูแลโปรแกรม");
    default: break;
    }
    return QStringLiteral("ฐานข้อมูลทำคำสั่งนี้ไม่สำเร็จ ข้อมูลที่บันทึกไว้แล้วยังอยู่ครบ กรุณาลองใหม่ "
                          "หากยังไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม%1")
        .arg(detailOf(a, b));
}

}  // namespace

QString jetDescription(int number, const QString& a, const QString& b) {
    const QString text = jetText(number, a, b);
    // The file failures name the file and its folder as every file failure does.
    if (text.isEmpty()) return fileErrorText(number, a);
    return numberedText(text, number);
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
        if (msg.startsWith(QLatin1String("CHECK constraint failed: vw_zls:"))) {
            const QString column = msg.mid(static_cast<int>(qstrlen("CHECK constraint failed: vw_zls:")));
            raiseJetField(jet::ZeroLength, columnName(column), column);
        }
        if (auto m = check.match(msg); m.hasMatch()) {
            const QString c = m.captured(1);
            if (c == QLatin1String("vw_len")) raiseJet(jet::FieldTooSmall);
            if (c == QLatin1String("vw_zls")) raiseJet(jet::ZeroLength, QString());
            if (c == QLatin1String("vw_rng")) raiseOverflow();
            if (c == QLatin1String("vw_typ")) raiseJet(jet::ConversionError);
        }
        if (auto m = notNull.match(msg); m.hasMatch())
            raiseJetField(jet::RequiredNull, columnName(m.captured(1)), m.captured(1));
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
