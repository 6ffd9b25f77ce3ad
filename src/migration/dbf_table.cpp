/*
 * Reads a whole .dbf table into memory, checks it, and hands out its records as Qt values. open
 * takes the field list from the header, then tests header, file size and record marks against each
 * other, and raises an error at the first disagreement. The readers depend on those tests: they
 * work out record addresses from the header length, record length and count with no bounds check
 * of their own. forEachRecord walks the bytes and passes each field through value. The two free
 * functions at the end work on file names alone and need no open table.
 */
#include "dbf_table.h"

#include "platform/core/error.h"
#include "platform/db/jet_errors.h"
#include "schema_and_helpers/code_page_874.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vw::migration {

namespace {
// The bytes are read as unsigned so that one above 0x7F does not turn negative. The top byte is
// widened before its shift, because shifting it by 24 as an int could overflow. Bytes 2C 01 00 00
// give 300.
quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<quint32>(u[3]) << 24);
}
quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<quint16>(u[0] | (u[1] << 8));
}
// Said in Thai, with Jet's number kept, since the user picked the file and can pick another.
[[noreturn]] void notATable(const QString& path) {
    vw::raise(vw::db::jet::Unrecognized,
              QStringLiteral("แฟ้ม %1 ไม่ใช่ตาราง FoxPro (.dbf) หรือแฟ้มเสียหาย โปรแกรมไม่ได้ดึงข้อมูลใดจากแฟ้มนี้ "
                             "โปรดเลือกแฟ้มตารางยาของ Vantrel for DOS แล้วลองใหม่ [ข้อผิดพลาด %2]")
                  .arg(QDir::toNativeSeparators(path))
                  .arg(vw::db::jet::Unrecognized));
}
// A table whose header does not agree with the file: cut short, or a count or a length that
// would read records where none begin. Nothing of it is taken, not even its first records.
[[noreturn]] void damaged(const QString& path, const QString& why) {
    vw::raise(vw::db::jet::CannotOpenDatabase,
              QStringLiteral("แฟ้ม %1 เสียหาย\n%2\nโปรแกรมไม่ได้ดึงข้อมูลใดจากแฟ้มนี้ "
                             "โปรดคัดลอกแฟ้มตารางยาจากเครื่องเดิมมาใหม่ แล้วลองอีกครั้ง [ข้อผิดพลาด %3]")
                  .arg(QDir::toNativeSeparators(path), why)
                  .arg(vw::db::jet::CannotOpenDatabase));
}
}  // namespace

DbfTable DbfTable::open(const QString& path) {
    QFile f(path);
    // Tested before the open result, so that a missing file gets its own error and is not reported
    // as lacking read permission.
    if (!QFileInfo::exists(path)) vw::db::raiseJet(vw::db::jet::FileNotFound, path);
    if (!f.open(QIODevice::ReadOnly))
        vw::raise(vw::err::PermissionDenied,
                  QStringLiteral("ไม่มีสิทธิ์อ่านแฟ้ม %1 โปรดให้ผู้ดูแลเครื่องเปิดสิทธิ์อ่านให้ แล้วลองใหม่ [ข้อผิดพลาด %2]")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(vw::err::PermissionDenied));
    DbfTable t;
    t.path_ = path;
    t.data_ = f.readAll();
    const QByteArray& d = t.data_;
    // The fixed header takes 32 bytes and the field list needs at least its end mark, so the reads
    // at fixed positions below stay inside the data.
    if (d.size() < 32 + 1) notATable(path);
    // dBase III and FoxBASE (0x03, 0x83), FoxPro 2.x with a memo file (0xF5), Visual FoxPro
    // (0x30, 0x31), dBase IV (0x8B).
    const auto version = static_cast<quint8>(d[0]);
    if (version != 0x03 && version != 0x83 && version != 0xF5 && version != 0x30 && version != 0x31 &&
        version != 0x8B)
        notATable(path);
    const qint64 size = d.size();
    // Held in 64 bits, so that the products of count and record length below cannot overflow.
    const qint64 count = le32(d.constData() + 4);
    t.headerLength_ = le16(d.constData() + 8);
    t.recordLength_ = le16(d.constData() + 10);
    // A record length of zero must stop here, since it is a divisor further down.
    if (t.headerLength_ < 33 || t.recordLength_ < 1) notATable(path);
    if (t.headerLength_ > size)
        damaged(path, QStringLiteral("ส่วนหัวของแฟ้มระบุว่ายาว %1 ไบต์ แต่ทั้งแฟ้มมีเพียง %2 ไบต์").arg(t.headerLength_).arg(size));
    // Byte 0 of a record is its deletion mark, so the first field starts at 1 and each later one
    // where the field before it ended. Fields of 6 and 30 bytes get offsets 1 and 7, and offset
    // ends at 37, the bytes a record needs.
    int offset = 1;
    bool ended = false;
    // Descriptors are 32 bytes each and a carriage return ends the list. Indexing d is within
    // bounds because the header was found to be no longer than the file.
    for (int p = 32; p < t.headerLength_; p += 32) {
        if (d[p] == '\r') {
            ended = true;
            break;
        }
        // Too few header bytes are left for another descriptor. Leaving without setting ended
        // makes the check after the loop refuse the file.
        if (p + 32 > t.headerLength_) break;
        DbfField fld;
        QByteArray name = d.mid(p, 11);
        // A name shorter than its 11 bytes ends at the first NUL, and whatever follows that is not
        // part of it.
        if (int z = name.indexOf('\0'); z >= 0) name.truncate(z);
        fld.name = QString::fromLatin1(name).trimmed();
        fld.type = d[p + 11];
        // The cast keeps lengths from 128 to 255 positive where char is signed.
        fld.length = static_cast<quint8>(d[p + 16]);
        fld.decimals = static_cast<quint8>(d[p + 17]);
        fld.offset = offset;
        offset += fld.length;
        t.fields_.push_back(fld);
    }
    if (t.fields_.empty()) notATable(path);
    if (!ended) damaged(path, QStringLiteral("รายการฟิลด์ยาวเกินส่วนหัวที่แฟ้มระบุ (%1 ไบต์)").arg(t.headerLength_));
    // Keeps value from reading beyond a record. A record longer than its fields is accepted, and
    // its spare bytes are never read.
    if (offset > t.recordLength_)
        damaged(path, QStringLiteral("ส่วนหัวระบุว่าระเบียนหนึ่งยาว %1 ไบต์ แต่ฟิลด์ของแฟ้มรวมกันยาว %2 ไบต์")
                          .arg(t.recordLength_)
                          .arg(offset));
    // The records fill the file after the header; FoxPro ends it with one 0x1A, which
    // other writers leave out or follow with a few bytes of padding.
    const qint64 room = (size - t.headerLength_) / t.recordLength_;
    if (count > room)
        damaged(path, QStringLiteral("ส่วนหัวของแฟ้มระบุว่ามี %1 ระเบียน แต่แฟ้มมีข้อมูลครบเพียง %2 ระเบียน").arg(count).arg(room));
    const qint64 end = t.headerLength_ + count * t.recordLength_;
    // A tail as long as a record means the count is too low, so it is refused even when it holds
    // nothing but padding bytes. In the example above a count of 3 leaves 1 byte, while a count of
    // 2 leaves 38.
    bool tailIsPadding = size - end < t.recordLength_;
    for (qint64 i = end; tailIsPadding && i < size; ++i) tailIsPadding = d[i] == char(0x1A) || d[i] == '\0';
    if (!tailIsPadding)
        damaged(path, QStringLiteral("ขนาดแฟ้มไม่ตรงกับส่วนหัว (%1 ระเบียน ระเบียนละ %2 ไบต์): มีข้อมูลเกินมา %3 ไบต์")
                          .arg(count)
                          .arg(t.recordLength_)
                          .arg(size - end));
    // Every record begins with its deletion mark: anything else is read at the wrong place.
    for (qint64 r = 0; r < count; ++r) {
        const char mark = d[t.headerLength_ + r * t.recordLength_];
        if (mark != ' ' && mark != '*')
            damaged(path, QStringLiteral("ระเบียนที่ %1 ไม่ได้เริ่มตรงตำแหน่งที่ส่วนหัวระบุ").arg(r + 1));
    }
    t.count_ = static_cast<int>(count);
    return t;
}

int DbfTable::fieldIndex(const QString& name) const {
    // When two fields share a name the first one wins. The index is also the field's position in
    // the list forEachRecord passes on.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

int DbfTable::liveRecordCount() const {
    // Uses the same mark test as forEachRecord, so the result is the number of calls a full walk
    // makes.
    int n = 0;
    for (int r = 0; r < count_; ++r)
        if (data_[headerLength_ + r * recordLength_] != '*') ++n;
    return n;
}

QVariant DbfTable::value(const char* rec, const DbfField& f) const {
    // rec must point at the record's deletion mark, because field offsets count from there.
    const QByteArray raw(rec + f.offset, f.length);
    switch (f.type) {
    case 'N':
    case 'F': {
        // Padding is removed before parsing: "   12.50" gives 12.5. Blanks, or a field filled with
        // asterisks, fail to parse and give Null instead of zero.
        const QByteArray t = raw.trimmed();
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case 'D': {
        // An impossible date such as 20000230 ends as Null too, just like a blank one.
        const QDate date = QDate::fromString(QString::fromLatin1(raw.trimmed()), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L': {
        const char c = raw.isEmpty() ? ' ' : raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return QVariant(true);
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return QVariant(false);
        return QVariant();
    }
    default: {
        // Only the end is trimmed, and on the raw bytes before decoding, so leading blanks stay
        // part of the text.
        qsizetype n = raw.size();
        while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0')) --n;
        return QVariant(vw::cp874::decode(raw.left(n)));
    }
    }
}

void DbfTable::forEachRecord(const std::function<void(const QVariantList&)>& record) const {
    QVariantList values;
    for (int r = 0; r < count_; ++r) {
        // The cast makes the multiplication 64-bit, so a large table does not overflow int.
        const char* rec = data_.constData() + headerLength_ + static_cast<qsizetype>(r) * recordLength_;
        if (rec[0] == '*') continue;
        // One list serves all records, so a callback that wants to keep the values must copy them.
        values.clear();
        for (const DbfField& f : fields_) values << value(rec, f);
        record(values);
    }
}

QString dbfTableName(const QString& fileName) {
    const QString base = QFileInfo(fileName).fileName();
    // A name that begins with a dot gives an empty table name.
    const int dot = base.indexOf(u'.');
    return dot < 0 ? base : base.left(dot);
}

QString findDbfFile(const QString& folder, const QString& table) {
    const QDir dir(folder);
    // Sorting by name makes the fallback below repeatable. For table "a", a folder with a.b.dbf
    // and a.c.dbf gives a.b.dbf, but an a.dbf beside them is returned instead.
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
    QString other;
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0) continue;
        // TABLE.DBF itself before a name that only begins with the table and a dot.
        if (fi.completeBaseName().compare(table, Qt::CaseInsensitive) == 0) return fi.absoluteFilePath();
        if (other.isEmpty() && dbfTableName(fi.fileName()).compare(table, Qt::CaseInsensitive) == 0)
            other = fi.absoluteFilePath();
    }
    return other;
}

}  // namespace vw::migration
