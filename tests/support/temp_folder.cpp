/*
 * Builds paths inside a temporary folder that removes itself, and fills it with copies of another
 * folder's files, stopping at the first that fails.
 */
#include "temp_folder.h"

#include <QDir>
#include <QFile>

namespace vwtest {

TempFolder::TempFolder() : dir_(QDir::temp().filePath(QStringLiteral("vwtest-XXXXXX"))) {}

QString TempFolder::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

bool TempFolder::layIn(const QString& fromDir, QString* failed) const {
    const QDir from(fromDir);
    for (const QString& f : from.entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so an existing file of that name goes first.
        QFile::remove(file(f));
        if (!QFile::copy(from.filePath(f), file(f))) {
            if (failed) *failed = f;
            return false;
        }
        QFile::setPermissions(file(f), QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

}  // namespace vwtest
