#include "vantrel_module.h"

#include "platform/core/app_folder.h"
#include "platform/core/file_errors.h"
#include "platform/core/file_ops.h"
#include "platform/core/steps.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <future>

namespace Vantrel_Module {

vw::db::Database SharedDatabase;
vw::db::Database StartupDatabase;
vw::db::Recordset SharedRecordset;
QString LoginUserName;
qint16 LoginLevel = 0;

namespace detail {
std::function<void(std::string_view)> compactionProbe;
int swapWaitMs = 10000;
}

namespace {

// Held for the whole run: while another instance holds it, the file is never swapped.
vw::InstanceLock& instanceLock() {
    static vw::InstanceLock lock;
    return lock;
}

void probe(std::string_view point) {
    if (detail::compactionProbe) detail::compactionProbe(point);
}

// A step whose file and disk failures are said in Thai, about the file at path.
template <typename F>
bool fileStep(const QString& path, F&& f) {
    return vw::step([&] {
        try {
            f();
        } catch (const vw::Error& e) {
            throw vw::inThai(e, path);
        }
    });
}

// A scratch copy is good when the engine finds its structure sound.
void verifyCopy(const QString& path) {
    auto copy = vw::db::Database::open(path, {.exclusive = false, .readOnly = true});
    const QString verdict = copy.quickCheck();
    copy.close();
    if (verdict != QLatin1String("ok")) vw::db::raiseJet(vw::db::jet::Unrecognized, path);
}

vw::InstanceLock::Outcome acquireInstanceLock(const QString& lockPath) {
    using Outcome = vw::InstanceLock::Outcome;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const Outcome o = instanceLock().acquire(lockPath);
        if (o != Outcome::Busy || clock.elapsed() >= detail::swapWaitMs) return o;
        QThread::msleep(50);
    }
}

bool hasSqliteHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return true;  // the open that follows says what is wrong
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

const QStringList& TablesTheApplicationNeverCreates() {
    static const QStringList t = {QStringLiteral("pharm"), QStringLiteral("vantrel"), QStringLiteral("user")};
    return t;
}

void CheckApplicationDatabase(const QString& path) {
    if (!QFileInfo(path).isFile()) return;  // missing: the compaction and the open report it
    if (!hasSqliteHeader(path)) vw::raiseFileError(vw::db::jet::Unrecognized, path);
    QStringList missing;
    try {
        auto d = vw::db::Database::open(path, {.exclusive = false, .readOnly = true});
        for (const QString& t : TablesTheApplicationNeverCreates())
            if (!d.hasTable(t)) missing << t;
        d.close();
    } catch (const vw::Error& e) {
        if (e.number() == vw::db::jet::Unrecognized || e.number() == vw::db::jet::CannotOpenDatabase)
            vw::raiseFileError(vw::db::jet::Unrecognized, path);
        // Not readable now (held exclusively, say): the compaction and the open say why.
        return;
    }
    if (!missing.isEmpty())
        vw::raiseFileError(vw::db::jet::Unrecognized, path,
                           QStringLiteral("ไม่มีตาราง %1").arg(missing.join(QStringLiteral(", "))));
}

bool OpenMainDatabase() {
    using Outcome = vw::InstanceLock::Outcome;
    const QString dbPath = vw::mainDatabasePath();
    const QString tmpPath = vw::appPath(QStringLiteral("tempdb.mdb"));
    const QString lockPath = vw::appPath(QStringLiteral("vantrelw.ldb"));

    // Without a database there is nothing to guard: no lock file is made.
    const bool anyFile = QFileInfo::exists(dbPath) || QFileInfo::exists(tmpPath);
    Outcome lock = Outcome::Shared;
    bool lockFailed = false;
    if (anyFile) lockFailed = !vw::step([&] { lock = acquireInstanceLock(lockPath); });
    const bool sole = !lockFailed && lock == Outcome::Sole;
    if (!lockFailed && lock == Outcome::Busy) {
        // Opening it while it is being swapped would write to the copy that goes.
        vw::step([&] {
            vw::raise(vw::db::jet::FileInUse,
                      QStringLiteral("โปรแกรมนี้อีกชุดหนึ่งกำลังจัดระเบียบแฟ้ม vantrelw.mdb อยู่ จึงยังเปิดฐานข้อมูลไม่ได้ "
                                     "โปรดรอสักครู่ แล้วเปิดโปรแกรมใหม่ [ข้อผิดพลาด 3045]"));
        });
        return false;
    }

    // 1. A scratch copy left from an earlier start. Beside the database it is an unfinished
    //    compaction and goes; without the database it is the only copy and takes its place.
    if (sole) {
        fileStep(tmpPath, [&] {
            if (!QFileInfo::exists(tmpPath)) return;
            if (QFileInfo::exists(dbPath)) {
                if (!QFile::remove(tmpPath)) vw::raiseFileError(vw::err::PermissionDenied, tmpPath);
            } else {
                verifyCopy(tmpPath);
                vw::atomicReplace(tmpPath, dbPath);
            }
        });
    }

    // A run killed while it wrote leaves a journal: the engine rolls it back when it opens
    // the file for writing, before anything reads it (a reader alone could not, and would
    // take the file for read-only).
    if (QFileInfo::exists(dbPath) && hasSqliteHeader(dbPath) && (QFileInfo::exists(dbPath + QStringLiteral("-journal")) ||
                                    QFileInfo::exists(dbPath + QStringLiteral("-wal")))) {
        fileStep(dbPath, [&] { vw::db::Database::open(dbPath).close(); });
    }

    // A file that is not a whole database of this application is refused before anything
    // is written to it.
    if (!fileStep(dbPath, [&] { CheckApplicationDatabase(dbPath); })) {
        instanceLock().release();
        return false;
    }
    probe("before-compact");

    if (sole || !anyFile) {
        // 2. Compact into the scratch copy and make sure the copy is sound and on disk.
        const bool compacted = fileStep(dbPath, [&] {
            vw::db::compactDatabase(dbPath, tmpPath);
            probe("compacted");
            // The copy keeps the database's mode: a read-only database stays read-only.
            vw::copyFileMode(dbPath, tmpPath);
            // The flush to disk and the check of the copy overlap; both must succeed.
            auto flushed = std::async(std::launch::async, [&] { vw::syncFile(tmpPath); });
            try {
                verifyCopy(tmpPath);
            } catch (...) {
                flushed.wait();
                throw;
            }
            flushed.get();
            probe("synced");
        });

        // 3. Only a copy this run completed replaces the database, in one atomic rename, so the
        //    database file exists at every moment.
        if (compacted) {
            fileStep(dbPath, [&] {
                vw::atomicReplace(tmpPath, dbPath);
                probe("replaced");
            });
        } else if (QFileInfo::exists(tmpPath) && QFileInfo::exists(dbPath)) {
            // A copy this run did not finish never takes the database's place.
            QFile::remove(tmpPath);
        }
        // The swap is done: later starts share the file with this one.
        instanceLock().share();
    } else if (!lockFailed) {
        // Another instance has the file open: the compaction's "file in use" road.
        fileStep(dbPath, [&] { vw::db::raiseJet(vw::db::jet::FileInUse, dbPath); });
    }

    // 4. Open the shared connection.
    fileStep(dbPath, [&] { SharedDatabase = vw::db::Database::open(dbPath); });
    if (!SharedDatabase.isOpen()) instanceLock().release();
    return SharedDatabase.isOpen();
}

void ResetModuleState() {
    SharedRecordset = vw::db::Recordset();
    if (StartupDatabase.isOpen()) StartupDatabase.close();
    StartupDatabase = vw::db::Database();
    if (SharedDatabase.isOpen()) SharedDatabase.close();
    SharedDatabase = vw::db::Database();
    LoginUserName.clear();
    LoginLevel = 0;
    instanceLock().release();
}

}  // namespace Vantrel_Module
