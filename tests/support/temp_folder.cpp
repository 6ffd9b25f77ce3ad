#include "temp_folder.h"

#include <QDir>

namespace vwtest {

TempFolder::TempFolder() : dir_(QDir::temp().filePath(QStringLiteral("vwtest-XXXXXX"))) {}

QString TempFolder::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

}  // namespace vwtest
