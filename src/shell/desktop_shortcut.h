#pragma once

#include <QString>
#include <QStringList>

namespace vw::shell {

// The shortcut's name on the desktop.
QString ShortcutName();

// The text of an XDG desktop entry that starts `program` with `arguments`.
QString DesktopEntryText(const QString& name, const QString& program, const QStringList& arguments);

// Writes the desktop entry into the user's desktop folder (made when missing) and returns
// its path. The program is this executable; a folder other than the default one is passed
// on, so that the shortcut opens the same database.
QString WriteDesktopShortcut(const QString& desktopFolder, const QString& program, const QString& appFolder,
                             const QString& defaultAppFolder);

}  // namespace vw::shell
