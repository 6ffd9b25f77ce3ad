#include "jet_startup.h"

#include "conversion.h"
#include "platform/core/app_folder.h"
#include "platform/core/error.h"
#include "platform/core/file_ops.h"
#include "platform/core/steps.h"
#include "platform/db/jet_errors.h"
#include "platform/db/table_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vw::migration {

namespace {

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

QString SetAsideJetDatabase(const QString& folder, const QString& deliveredDatabase) {
    const QDir dir(folder);
    const QString live = dir.filePath(QString(vw::kMainDatabaseFile));
    const vw::db::FileKind kind = vw::db::sniffDatabaseFile(live);
    if (!vw::db::isJetKind(kind)) return QString();
    if (!QFileInfo::exists(deliveredDatabase)) vw::db::raiseJet(vw::db::jet::FileNotFound, deliveredDatabase);

    // A start stopped after keeping the file left both names on the same file: keep that one.
    QString kept = PendingJetDatabase(folder);
    if (kept.isEmpty() || !sameFile(kept, live)) {
        for (;;) {
            kept = UnusedBackupName(folder, QStringLiteral("vantrelw-jet"));
            if (::link(QFile::encodeName(live).constData(), QFile::encodeName(kept).constData()) == 0) {
                vw::syncFolder(folder);
                break;
            }
            if (errno == EEXIST) continue;
            // A file system without hard links gets a flushed copy.
            CopyWithoutOverwrite(live, kept);
            break;
        }
    }
    vw::writeFileAtomically(dir.filePath(QString::fromLatin1(kJetMarker)), QFileInfo(kept).fileName().toUtf8());

    // The delivered database takes the name in one rename, so vantrelw.mdb is at every moment
    // either the Jet file (kept as well) or the whole delivered database.
    const QString tmp = dir.filePath(QStringLiteral(".vw-conv-%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    if (!QFile::copy(deliveredDatabase, tmp)) vw::raiseRuntime(vw::err::PathFileAccess, tmp);
    // The database in the Jet file's place is as open to others as that file was.
    vw::copyFileMode(live, tmp);
    try {
        vw::syncFile(tmp);
        vw::atomicReplace(tmp, live);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    const QString version = kind == vw::db::FileKind::Jet3 ? QStringLiteral("Jet 3") : QStringLiteral("Jet 4");
    return QStringLiteral("แฟ้ม vantrelw.mdb เป็นฐานข้อมูลของโปรแกรมรุ่นก่อน (%1) จึงไม่ได้เปิดใช้").arg(version) +
           u'\n' + QStringLiteral("เก็บไว้ที่ %1 และวางฐานข้อมูลใหม่แทนแล้ว").arg(kept) + u'\n' +
           QStringLiteral("แปลงข้อมูลเดิมเข้าฐานข้อมูลใหม่ได้ที่เมนู ตั้งค่า > แปลงฐานข้อมูลจากเวอร์ชั่นก่อน เป็นเวอร์ชั่น 2.1");
}

void SetAsideJetDatabaseAtStartup() {
    vw::step([] {
        const QString message = SetAsideJetDatabase(
            vw::appFolder(), QDir(vw::deliveredFolder()).filePath(QString(vw::kMainDatabaseFile)));
        if (!message.isEmpty()) vw::msgBox(message, vw::MsgButtons::Ok, vw::MsgIcon::Information);
    });
}

}  // namespace vw::migration
