#include "vantrel_module.h"

#include "platform/core/app_folder.h"
#include "platform/core/file_ops.h"
#include "platform/core/steps.h"

#include <QFile>
#include <QFileInfo>

#include <future>

namespace Vantrel_Module {

vw::db::Database SharedDatabase;
vw::db::Database StartupDatabase;
vw::db::Recordset SharedRecordset;
QString LoginUserName;
qint16 LoginLevel = 0;

namespace detail {
std::function<void(std::string_view)> compactionProbe;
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

// A scratch copy is good when the engine finds its structure sound.
void verifyCopy(const QString& path) {
    auto copy = vw::db::Database::open(path, {.exclusive = false, .readOnly = true});
    const QString verdict = copy.quickCheck();
    copy.close();
    if (verdict != QLatin1String("ok"))
        vw::raise(vw::db::jet::Unrecognized, QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

}  // namespace

bool OpenMainDatabase() {
    using vw::step;
    const QString dbPath = vw::mainDatabasePath();
    const QString tmpPath = vw::appPath(QStringLiteral("tempdb.mdb"));

    bool sole = false;
    step([&] { sole = instanceLock().acquireExclusive(vw::appPath(QStringLiteral("vantrelw.ldb"))); });

    if (sole) {
        // 1. A scratch copy left from an earlier start. Beside the database it is an unfinished
        //    compaction and goes; without the database it is the only copy and takes its place.
        step([&] {
            if (!QFileInfo::exists(tmpPath)) return;
            if (QFileInfo::exists(dbPath)) {
                if (!QFile::remove(tmpPath))
                    vw::raise(vw::err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(tmpPath));
            } else {
                verifyCopy(tmpPath);
                vw::atomicReplace(tmpPath, dbPath);
            }
        });
        probe("before-compact");

        // 2. Compact into the scratch copy and make sure the copy is sound and on disk.
        const bool compacted = step([&] {
            vw::db::compactDatabase(dbPath, tmpPath);
            probe("compacted");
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
            step([&] {
                vw::atomicReplace(tmpPath, dbPath);
                probe("replaced");
            });
        } else if (QFileInfo::exists(tmpPath) && QFileInfo::exists(dbPath)) {
            // A copy this run did not finish never takes the database's place.
            QFile::remove(tmpPath);
        }
    } else {
        // Another instance has the file open: the compaction's "file in use" road.
        step([&] { vw::db::raiseJet(vw::db::jet::FileInUse, dbPath); });
    }

    // 4. Open the shared connection.
    step([&] { SharedDatabase = vw::db::Database::open(dbPath); });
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
