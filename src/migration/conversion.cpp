#include "conversion.h"

#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/file_ops.h"
#include "platform/core/number_text.h"
#include "platform/db/jet_errors.h"
#include "schema_and_helpers/layout_constants.h"
#include "schema_and_helpers/value_texts.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vw::migration {

namespace {

const QString kLive = QString(vw::kMainDatabaseFile);
const QString kTemplate = QStringLiteral("newvantrelw.mdb");
constexpr const char* kTempPrefix = ".vw-conv-";

QString uniqueTemp(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kTempPrefix) +
                                 QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp"));
}

// Temporaries a conversion that was stopped left behind; nothing else carries the prefix.
void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    const auto left = dir.entryList({QString::fromLatin1(kTempPrefix) + u'*'}, QDir::Files | QDir::Hidden);
    for (const QString& f : left) QFile::remove(dir.filePath(f));
}

void copyBytes(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) vw::db::raiseJet(vw::db::jet::FileNotFound, from);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) vw::raiseRuntime(vw::err::PathFileAccess, to);
    QByteArray buf;
    while (!(buf = in.read(1 << 20)).isEmpty())
        if (out.write(buf) != buf.size()) {
            out.close();
            QFile::remove(to);
            vw::db::raiseJet(vw::db::jet::DiskError, to);
        }
    out.flush();
    ::fsync(out.handle());
}

// Gives a flushed temporary its final name only when that name is free.
void linkNoOverwrite(const QString& tmp, const QString& to) {
    const int rc = ::link(QFile::encodeName(tmp).constData(), QFile::encodeName(to).constData());
    const int e = errno;
    if (rc == 0) {
        QFile::remove(tmp);
        vw::syncFolder(QFileInfo(to).absolutePath());
        return;
    }
    if (e == EEXIST) vw::db::raiseJet(vw::db::jet::DatabaseExists, to);
    vw::raiseRuntime(vw::err::PathFileAccess, to);
}

// The backup: the live file copied byte for byte while no connection can commit to it, which
// costs one read of the file. A database that cannot be held so (one this process may not
// write to) is copied through the engine instead.
void backUp(const QString& live, const QString& copy) {
    std::optional<vw::db::Database> hold;
    std::optional<vw::db::Transaction> noWriter;
    try {
        hold = vw::db::Database::open(live);
        noWriter.emplace(*hold);
    } catch (const vw::Error&) {
        // The engine's copy below says what is wrong when it cannot read the file either.
    }
    if (noWriter) {
        copyBytes(live, copy);
        return;
    }
    vw::db::compactDatabase(live, copy);
    vw::syncFile(copy);
}

struct Failure {
    QString text;
};

void probe(const ConversionOptions& o, std::string_view point) {
    if (o.probe) o.probe(point);
}

// The settings form's rule: an administrator (level 2) whose password is not blank, the
// only one the login could ever let in.
bool administratorCanLogIn(const vw::db::Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"user\" WHERE level = 2 AND password IS NOT NULL"
                                    " AND trim(password) <> ''"))
               .toLongLong() > 0;
}

// The new database must open for someone: the reserved administrator is there, and the login
// is off while no administrator could log in. Returns what was changed, for the message.
QStringList keepUsable(const vw::db::Database& db) {
    QStringList notes;
    const QString reserved = QString::fromLatin1(Vantrel_Module::kReservedUserName);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username = ?"), {reserved}).toLongLong() == 0) {
        db.execute(QStringLiteral("INSERT INTO \"user\" (username, level) VALUES (?, 2)"), {reserved});
        notes << QStringLiteral("เพิ่มผู้ดูแลระบบ %1 (ยังไม่มีรหัสผ่าน) เพราะตารางผู้ใช้เดิมไม่มี").arg(reserved);
    }
    const QString loginOff = QString(Vantrel_Module::kLoginOffColumn);
    if (!administratorCanLogIn(db) && db.hasTable(QStringLiteral("constant1")) &&
        db.tableDef(QStringLiteral("constant1")).hasField(loginOff) &&
        db.execute(QStringLiteral("UPDATE constant1 SET %1 = 1 WHERE %1 IS NOT 1").arg(loginOff)) > 0)
        notes << QStringLiteral("ปิดการป้อนชื่อและรหัสผ่านเมื่อเข้าโปรแกรม เพราะยังไม่มีผู้ดูแลระบบที่มีรหัสผ่าน");
    return notes;
}

// A source without any of the six tables is no database of an earlier edition: converting
// it would put an empty database in place of the live one.
bool holdsCarriedTables(const std::function<bool(const QString&)>& hasTable) {
    for (const CarriedTable& t : CarriedTables())
        if (hasTable(QString::fromLatin1(t.table))) return true;
    return false;
}

const QString kFailed = QStringLiteral("แปลงฐานข้อมูลไม่สำเร็จ ฐานข้อมูลเดิมยังใช้งานอยู่ตามเดิม");

}  // namespace

std::optional<QString> SourceRefusal(const QString& folder) {
    const QString jet = PendingJetDatabase(folder);
    const QString path = jet.isEmpty() ? QDir(folder).filePath(kLive) : jet;
    bool holds = true;
    try {
        if (!jet.isEmpty()) {
            const auto source = vw::db::openJetSource(jet);
            holds = holdsCarriedTables([&](const QString& t) { return source->hasTable(t); });
        } else {
            auto source = vw::db::Database::open(path, {.readOnly = true});
            holds = holdsCarriedTables([&](const QString& t) { return source.hasTable(t); });
            source.close();
        }
    } catch (const std::exception&) {
        // A file that cannot be read is the conversion's own failure to report.
    }
    if (holds) return std::nullopt;
    QStringList names;
    for (const CarriedTable& t : CarriedTables()) names << QString::fromLatin1(t.table);
    return kFailed + u'\n' +
           QStringLiteral("แฟ้ม %1 ไม่ใช่ฐานข้อมูลของโปรแกรมรุ่นก่อน: ไม่มีตาราง %2 เลยสักตาราง")
               .arg(QFileInfo(path).fileName(), names.join(QStringLiteral(", "))) +
           u'\n' + QStringLiteral("จึงไม่ได้แปลงข้อมูล และไม่ได้เปลี่ยนแปลงแฟ้มใด");
}

const std::vector<CarriedTable>& CarriedTables() {
    using C = Carry;
    static const std::vector<CarriedField> repack = {
        {"dcode", C::Text},     {"dtime", C::Text},      {"dname", C::Text},    {"dunit1", C::Number},
        {"dunit2", C::Number},  {"dlotno", C::Text},     {"dvantrel", C::Number}, {"dvantrelok", C::Number},
        {"dproduce", C::Text},  {"dpack", C::Text},      {"dexp", C::Text},
    };
    static const std::vector<CarriedTable> tables = {
        {"pharm", QStringLiteral("แปลงฐานข้อมูลตาราง PHARM"),
         {{"dcode", C::Text}, {"dname", C::Text}, {"dbott", C::Number}, {"ddefa", C::Number}, {"dpack", C::Text},
          {"ddesc", C::Text}, {"dsuggest", C::Text}}},
        {"vantrel", QStringLiteral("แปลงฐานข้อมูลตาราง VANTREL"), repack},
        {"printpack", QStringLiteral("แปลงฐานข้อมูลตาราง PRINTPACK"), repack},
        {"user", QStringLiteral("แปลงฐานข้อมูลตาราง USER"),
         {{"username", C::Text}, {"password", C::Text}, {"level", C::Number}}},
        {"constant", QStringLiteral("แปลงฐานข้อมูลตาราง CONSTANT"),
         {{"rptname", C::Text}, {"exp", C::Number}, {"produce", C::Number}, {"pack", C::Number},
          {"autocal", C::Number}, {"hospitalname", C::Text}, {"pharmrpt", C::Text}, {"vantrelrpt", C::Text}}},
        {"editrpt", QStringLiteral("แปลงฐานข้อมูลตาราง EDITRPT"),
         {{"data1", C::Text}, {"data2", C::Text}, {"data3", C::Text}, {"data4", C::Text}, {"data5", C::Text},
          {"data6", C::Text}, {"use", C::Text}}},
    };
    return tables;
}

QVariant CarryValue(const QVariant& old, Carry how) {
    if (how == Carry::Text) return Vantrel_Module::NullToBlank(old);
    // A whole number below fifteen digits is its own rounding, as most carried numbers are:
    // it goes as it is, without the number text. Any other takes the text's rounding.
    const auto n = vw::numericValue(old);
    if (!n) return 0.0;
    if (std::fabs(*n) < 1e15 && *n == std::trunc(*n)) return *n + 0.0;  // -0 as 0, as the text writes it
    return vw::parseNumberText(Vantrel_Module::FormatNumberText(old, 0, 0)).value_or(0.0);
}

QString PendingJetDatabase(const QString& folder) {
    QFile marker(QDir(folder).filePath(QString::fromLatin1(kJetMarker)));
    if (!marker.open(QIODevice::ReadOnly)) return QString();
    const QString name = QString::fromUtf8(marker.readAll()).trimmed();
    // The marker holds a bare file name of the folder, never a path.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..")) return QString();
    const QString path = QDir(folder).filePath(name);
    return vw::db::isJetKind(vw::db::sniffDatabaseFile(path)) ? path : QString();
}

QString UnusedBackupName(const QString& folder, const QString& base) {
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".mdb"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.mdb").arg(base).arg(n));
    return path;
}

void CopyWithoutOverwrite(const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) vw::db::raiseJet(vw::db::jet::DatabaseExists, to);
    const QString tmp = uniqueTemp(QFileInfo(to).absolutePath());
    try {
        copyBytes(from, tmp);
        linkNoOverwrite(tmp, to);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

QString ConfirmationText(const QString& folder) {
    const QString jet = PendingJetDatabase(folder);
    const QString source = jet.isEmpty() ? QStringLiteral("ฐานข้อมูลปัจจุบัน (vantrelw.mdb)") : QFileInfo(jet).fileName();
    return QStringLiteral("แปลงฐานข้อมูลเป็นเวอร์ชั่น 2.1 หรือไม่") + u'\n' +
           QStringLiteral("ข้อมูลเดิมอ่านจาก %1").arg(source) + u'\n' +
           QStringLiteral("ฐานข้อมูลปัจจุบันจะสำรองไว้เป็น %1 ก่อน แล้วแทนที่ด้วยฐานข้อมูลเวอร์ชั่น 2.1")
               .arg(QFileInfo(UnusedBackupName(folder)).fileName());
}

namespace {

// Copies one table's rows into the new database; raises on the first row that fails.
void convertTable(const vw::db::TableSource& old, const vw::db::Database& db, const CarriedTable& t,
                  const ConversionProgress& progress, QStringList& notes, const ConversionOptions& options) {
    const QString name = QString::fromLatin1(t.table);
    if (!old.hasTable(name)) {
        // An earlier edition without the table: nothing to carry, the next table follows.
        if (progress.tableStarted) progress.tableStarted(t.label, 0);
        notes << QStringLiteral("ฐานข้อมูลเดิมไม่มีตาราง %1").arg(name);
        return;
    }
    const auto cols = old.columns(name);
    const auto target = db.tableDef(name);
    QStringList names, marks, missing;
    std::vector<int> from;
    std::vector<vw::db::FieldDef> defs;
    std::vector<Carry> how;
    for (const CarriedField& f : t.fields) {
        const QString fn = QString::fromLatin1(f.name);
        int index = -1;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(fn, Qt::CaseInsensitive) == 0) index = static_cast<int>(i);
        if (index < 0) {
            // The new row keeps what the table gives a new row in that field.
            missing << fn;
            continue;
        }
        from.push_back(index);
        defs.push_back(target.field(fn));
        how.push_back(f.how);
        names << vw::db::quoteIdentifier(defs.back().name);
        marks << QStringLiteral("?");
    }
    if (!missing.isEmpty())
        notes << QStringLiteral("ตาราง %1 ของฐานข้อมูลเดิมไม่มีฟิลด์ %2").arg(name, missing.join(QStringLiteral(", ")));
    const qint64 total = old.rowCount(name);
    if (progress.tableStarted) progress.tableStarted(t.label, total);
    if (names.isEmpty()) return;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(vw::db::quoteIdentifier(target.name()), names.join(u','), marks.join(u','));
    // The table's indexes are built once its rows are in, in the same transaction, instead of
    // being kept up to date row by row.
    std::vector<std::pair<QString, QString>> indexes;
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'"
                                                  " AND sql IS NOT NULL AND tbl_name = ? COLLATE NOCASE"),
                                   {target.name()});
        for (; !rs.eof(); rs.moveNext()) indexes.push_back({rs.value(0).toString(), rs.value(1).toString()});
    }
    for (const auto& [index, sql] : indexes)
        db.execute(QStringLiteral("DROP INDEX %1").arg(vw::db::quoteIdentifier(index)));
    qint64 done = 0;
    QVariantList row;
    old.readRows(name, [&](const QVariantList& v) {
        row.clear();
        try {
            for (size_t i = 0; i < from.size(); ++i)
                row << vw::db::toStorage(defs[i], CarryValue(v[from[i]], how[i]), name);
            db.execute(insert, row);
        } catch (const std::exception& e) {
            throw Failure{QStringLiteral("ตาราง %1 ระเบียนที่ %2: %3").arg(name).arg(done + 1).arg(vw::describe(e))};
        }
        ++done;
        if (done % 512 == 0 && progress.rowsCopied) progress.rowsCopied(done);
        if (done == 1) probe(options, "first-row");
        return true;
    });
    for (const auto& [index, sql] : indexes) db.execute(sql);
    if (progress.rowsCopied) progress.rowsCopied(done);
}

}  // namespace

ConversionResult ConvertToVersion21(const QString& folder, const ConversionProgress& progress,
                                    const ConversionOptions& options) {
    using namespace Vantrel_Module;
    ConversionResult r;
    const QDir dir(folder);
    const QString live = dir.filePath(kLive);
    const QString templ = dir.filePath(kTemplate);
    if (!QFileInfo::exists(templ)) {
        r.message = QStringLiteral("ไม่พบฐานข้อมูลวานเทรล");
        return r;
    }
    const QString& failed = kFailed;
    QString stage;
    QString tmp;
    try {
        // 0. The earlier database: a Jet file the start-up kept, else the live database. One
        //    that holds none of the six tables is refused before any file is written.
        if (auto refusal = SourceRefusal(folder)) {
            r.message = *refusal;
            return r;
        }
        const QString jet = PendingJetDatabase(folder);
        stage = QStringLiteral("เปิดฐานข้อมูลเดิม %1").arg(QFileInfo(jet.isEmpty() ? live : jet).fileName());
        auto current = vw::db::Database::open(live, {.readOnly = true});
        std::unique_ptr<vw::db::TableSource> old;
        if (!jet.isEmpty()) old = vw::db::openJetSource(jet);
        removeLeftovers(folder);

        // 1. The backup, under a name that is free, as a whole copy of the live database,
        //    readable by no more people than the database itself.
        stage = QStringLiteral("สำรองฐานข้อมูลเดิม");
        QString backup;
        for (;;) {
            backup = UnusedBackupName(folder);
            const QString copy = uniqueTemp(folder);
            try {
                backUp(live, copy);
                vw::copyFileMode(live, copy);
                probe(options, "backup-copied");
                linkNoOverwrite(copy, backup);
                break;
            } catch (const vw::Error& e) {
                QFile::remove(copy);
                // Another process took the name in between: the next free one is tried.
                if (e.number() != vw::db::jet::DatabaseExists) throw;
            }
        }
        r.backupPath = backup;
        probe(options, "backup-written");

        // 2. The backup is checked before anything else: it opens and holds every table the
        //    conversion reads, with all their rows.
        stage = QStringLiteral("ตรวจสอบฐานข้อมูลสำรอง %1").arg(QFileInfo(backup).fileName());
        auto kept = vw::db::openSqliteSource(backup);
        for (const CarriedTable& t : CarriedTables()) {
            const QString name = QString::fromLatin1(t.table);
            if (!current.hasTable(name)) continue;
            const qint64 rows = current
                                    .scalar(QStringLiteral("SELECT count(*) FROM %1")
                                                .arg(vw::db::quoteIdentifier(current.storedName(name))))
                                    .toLongLong();
            if (!kept->hasTable(name) || kept->rowCount(name) != rows)
                vw::raise(vw::db::jet::Unrecognized, QStringLiteral("ตาราง %1 ในฐานข้อมูลสำรองไม่ครบ").arg(name));
        }
        current.close();

        // 3. The rows are read from the kept Jet file, else from the backup.
        r.sourcePath = jet.isEmpty() ? backup : jet;
        if (!old) old = std::move(kept);

        // 4. The new database in a temporary file: the template's copy, filled in one
        //    transaction, checked and flushed.
        stage = QStringLiteral("สร้างฐานข้อมูลใหม่จาก %1").arg(kTemplate);
        tmp = uniqueTemp(folder);
        copyBytes(templ, tmp);
        // The new vantrelw.mdb is as open to others as the old one, whatever the user's mask.
        vw::copyFileMode(live, tmp);
        QStringList notes;
        {
            auto db = vw::db::Database::open(tmp);
            for (const CarriedTable& t : CarriedTables()) {
                const QString name = QString::fromLatin1(t.table);
                if (!db.hasTable(name)) vw::raise(vw::db::jet::InputTableNotFound,
                                                  QStringLiteral("แม่แบบ %1 ไม่มีตาราง %2").arg(kTemplate, name));
            }
            stage = QStringLiteral("คัดลอกข้อมูล");
            vw::db::Transaction trans(db);
            for (const CarriedTable& t : CarriedTables()) convertTable(*old, db, t, progress, notes, options);
            notes << keepUsable(db);
            probe(options, "rows-copied");
            trans.commit();
            stage = QStringLiteral("ตรวจสอบฐานข้อมูลใหม่");
            const QString verdict = db.quickCheck();
            if (verdict != QLatin1String("ok")) vw::raise(vw::db::jet::Unrecognized, verdict);
            db.close();
        }
        old.reset();
        vw::syncFile(tmp);
        probe(options, "built");

        // 5. One rename puts the whole new database in place; the shared connection is
        //    closed across it and opened again on the new file.
        stage = QStringLiteral("แทนที่ vantrelw.mdb");
        const bool shared = options.reopenShared && SharedDatabase.isOpen();
        if (shared) SharedDatabase.close();
        try {
            vw::atomicReplace(tmp, live);
        } catch (...) {
            if (shared) SharedDatabase = vw::db::Database::open(live);
            throw;
        }
        tmp.clear();
        probe(options, "replaced");
        if (!jet.isEmpty()) QFile::remove(dir.filePath(QString::fromLatin1(kJetMarker)));
        if (shared) SharedDatabase = vw::db::Database::open(live);

        r.ok = true;
        r.message = QStringLiteral("แปลงฐานข้อมูลเรียบร้อยแล้ว") + u'\n' +
                    QStringLiteral("ฐานข้อมูลเดิมสำรองไว้ที่ %1").arg(QFileInfo(backup).fileName());
        for (const QString& n : notes) r.message += u'\n' + n;
        return r;
    } catch (const Failure& f) {
        r.message = failed + u'\n' + f.text;
    } catch (const std::exception& e) {
        r.message = failed + u'\n' + stage + QStringLiteral(": ") + vw::describe(e);
    }
    if (!tmp.isEmpty()) QFile::remove(tmp);
    return r;
}

}  // namespace vw::migration
