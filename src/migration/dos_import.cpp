/*
 * Adds to pharm the records of an opened DOS table whose codes pharm does not hold yet. The codes
 * already there are loaded into a set, then each record is checked against it and either counted
 * as a duplicate, noted as not stored, or inserted. A record that fails does not stop the walk;
 * all inserts share one transaction, which is committed after the last record. ImportSummary turns
 * the resulting counts and reasons into the text for the user.
 */
#include "dos_import.h"

#include "platform/core/error.h"
#include "schema_and_helpers/value_texts.h"

#include <QSet>

namespace vw::migration {

using Vantrel_Module::FormatNumberText;
using Vantrel_Module::NullToBlank;

namespace {

// The text equality pharm's code column uses (NOCASE folds A-Z only).
QString foldCode(const QString& code) {
    // "AB1" and "ab1" become the same key, while Thai letters pass through unchanged.
    QString out = code;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
    return out;
}

// The default quantity as read, through NullToBlank; a number column keeps its empty form
// (Null) where a blank text has no number to give.
QVariant asRead(const vw::db::FieldDef& f, const QVariant& v) {
    // A blank text bound for a numeric column becomes Null, and the same blank bound for a text
    // column stays a blank. Other values pass through for toStorage to convert.
    const QVariant blank = NullToBlank(v);
    if (vw::db::isNumericType(f.type) && blank.typeId() == QMetaType::QString && blank.toString().trimmed().isEmpty())
        return QVariant();
    return blank;
}

}  // namespace

DosImportResult ImportDosDrugs(const vw::db::Database& db, const DbfTable& source,
                               const std::function<void(int)>& progress) {
    DosImportResult r;
    // Checked before the transaction starts, and the reason the record callback can index the
    // values with iCode directly.
    const int iCode = source.fieldIndex(QStringLiteral("dcode"));
    if (iCode < 0)
        vw::raiseNumbered(vw::err::InvalidArgument,
                          QStringLiteral("แฟ้ม %1 ไม่มีฟิลด์ dcode (รหัสยา) จึงดึงข้อมูลไม่ได้ "
                                         "โปรดเลือกแฟ้มตารางยาของ Vantrel for DOS แล้วลองใหม่")
                              .arg(source.path()));
    const int iName = source.fieldIndex(QStringLiteral("dname"));
    const int iBott = source.fieldIndex(QStringLiteral("bott"));
    const int iPack = source.fieldIndex(QStringLiteral("pack"));
    const int iDefa = source.fieldIndex(QStringLiteral("defa"));
    // A field the file lacks keeps index -1, which the at helper below turns into Null. The import
    // goes on without it and its name is kept for the summary.
    const std::pair<const char*, int> optional[] = {{"dname", iName}, {"bott", iBott}, {"pack", iPack}, {"defa", iDefa}};
    for (const auto& [name, index] : optional)
        if (index < 0) r.missingFields << QString::fromLatin1(name);

    const auto pharm = db.tableDef(QStringLiteral("pharm"));
    const vw::db::FieldDef fCode = pharm.field(QStringLiteral("dcode"));
    const vw::db::FieldDef fName = pharm.field(QStringLiteral("dname"));
    const vw::db::FieldDef fBott = pharm.field(QStringLiteral("dbott"));
    const vw::db::FieldDef fPack = pharm.field(QStringLiteral("dpack"));
    const vw::db::FieldDef fDefa = pharm.field(QStringLiteral("ddefa"));

    // Begun before the existing codes are read, so that the reading and the inserts belong to the
    // same transaction.
    vw::db::Transaction t(db);
    QSet<QString> codes;
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT dcode FROM pharm WHERE dcode IS NOT NULL"));
        for (; !rs.eof(); rs.moveNext()) codes.insert(foldCode(rs.value(0).toString()));
    }
    const QString insert = QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, dpack, ddefa) VALUES (?, ?, ?, ?, ?)");
    auto at = [](const QVariantList& v, int i) { return i < 0 ? QVariant() : v[i]; };

    source.forEachRecord([&](const QVariantList& v) {
        // Counts each record handed over, and so numbers them without the deleted ones: if the
        // first stored record is deleted, the second is number 1. After the walk, records equals
        // duplicates plus added plus the size of notStored.
        ++r.records;
        const QVariant code = v[iCode];
        const QString codeText = code.isNull() ? QString() : code.toString();
        // A row without a code has nothing to be told apart by: it is reported, not stored.
        if (codeText.trimmed().isEmpty()) {
            r.notStored.push_back({r.records, codeText, QStringLiteral("ไม่มีรหัสยา")});
            return;
        }
        // The key is not trimmed, so a code with a leading blank differs from the same code
        // without it.
        const QString key = foldCode(codeText);
        // The set also holds codes added during this run, so within one file the first record
        // wins. "a1" followed by "A1" into an empty pharm gives one added and one duplicate.
        if (codes.contains(key)) {
            ++r.duplicates;
            return;
        }
        // Covers the conversions as well as the insert, so one unusable value costs only its own
        // record.
        try {
            // The DOS default quantity is stored as read, without number formatting.
            const QVariantList row = {
                vw::db::toStorage(fCode, NullToBlank(code), QStringLiteral("pharm")),
                vw::db::toStorage(fName, NullToBlank(at(v, iName)), QStringLiteral("pharm")),
                vw::db::toStorage(fBott, FormatNumberText(at(v, iBott), 0, 0), QStringLiteral("pharm")),
                vw::db::toStorage(fPack, NullToBlank(at(v, iPack)), QStringLiteral("pharm")),
                vw::db::toStorage(fDefa, asRead(fDefa, at(v, iDefa)), QStringLiteral("pharm")),
            };
            db.execute(insert, row);
        } catch (const std::exception& e) {
            r.notStored.push_back({r.records, codeText, vw::describe(e)});
            return;
        }
        // Entered only after the insert succeeded. A later record with the same code still gets
        // its chance when the first one failed.
        codes.insert(key);
        ++r.added;
        if (progress) progress(r.added);
    });
    t.commit();
    return r;
}

QString ImportSummary(const DosImportResult& r) {
    QString s = QStringLiteral("ดึงข้อมูลมาเรียบร้อยแลัว") + u'\n' + QStringLiteral("รายการซ้ำ ") + u' ' +
                QString::number(r.duplicates) + QStringLiteral(" รายการ") + u'\n' + QStringLiteral("เพิ่มรายการ ") +
                u' ' + QString::number(r.added) + QStringLiteral(" รายการ");
    if (!r.missingFields.isEmpty())
        s += u'\n' + QStringLiteral("แฟ้มไม่มีฟิลด์ %1: ช่องนั้นของรายการที่เพิ่มเป็นค่าว่าง")
                         .arg(r.missingFields.join(QStringLiteral(", ")));
    if (!r.notStored.empty()) {
        s += u'\n' + QStringLiteral("บันทึกไม่ได้  %1  รายการ").arg(r.notStored.size());
        // Lists ten failures at most so that the message box stays readable: 13 failures give ten
        // lines and then a line saying 3 more.
        const size_t shown = std::min<size_t>(r.notStored.size(), 10);
        for (size_t i = 0; i < shown; ++i) {
            const auto& n = r.notStored[i];
            // Code and reason go in through one arg call, so a percent sign and digit inside the
            // code is not taken for the reason's place.
            s += u'\n' + QStringLiteral("ระเบียนที่ %1 รหัส \"%2\": %3").arg(n.record).arg(n.code, n.reason);
        }
        if (shown < r.notStored.size())
            s += u'\n' + QStringLiteral("และอีก %1 รายการ").arg(r.notStored.size() - shown);
    }
    return s;
}

}  // namespace vw::migration
