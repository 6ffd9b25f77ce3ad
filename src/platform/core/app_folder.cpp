#include "app_folder.h"

#include "error.h"
#include "file_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vw {

namespace {
QString& folderRef() {
    static QString f;
    return f;
}
QString& deliveredRef() {
    static QString f;
    return f;
}
}  // namespace

QString appFolder() { return folderRef(); }
void setAppFolder(const QString& folder) { folderRef() = QDir(folder).absolutePath(); }
QString mainDatabasePath() { return appPath(kMainDatabaseFile); }

QString appPath(const QString& fileName) { return QDir(appFolder()).filePath(fileName); }

QString defaultAppFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("vantrelw"));
}

QString appFolderFromArguments(const QStringList& arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--folder") && i + 1 < arguments.size()) return arguments[i + 1];
        if (a.startsWith(QLatin1String("--folder="))) return a.mid(9);
    }
    return defaultAppFolder();
}

QString deliveredFolder() {
    if (!deliveredRef().isEmpty()) return deliveredRef();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("delivered"));
}
void setDeliveredFolder(const QString& folder) { deliveredRef() = folder; }

bool prepareAppFolder(const QString& folder, const QString& delivered) {
    QDir dir(folder);
    if (dir.exists()) {
        // A folder made ready for the application but still empty is laid in like a new one;
        // one that holds anything else is used as it stands, for its database may be lost.
        if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) return false;
    } else if (!QDir().mkpath(folder)) {
        raiseFileError(err::PathFileAccess, QDir(folder).filePath(QString(kMainDatabaseFile)));
    }
    const QDir src(delivered);
    const auto files = src.entryInfoList(QDir::Files);
    for (const QFileInfo& fi : files) {
        const QString target = dir.filePath(fi.fileName());
        if (!QFile::copy(fi.absoluteFilePath(), target)) raiseFileError(err::PathFileAccess, target);
        // Delivered files arrive read-only from the build tree; the folder's copies are the user's.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }
    return true;
}

}  // namespace vw
