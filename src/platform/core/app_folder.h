#pragma once

#include <QString>
#include <QStringList>

namespace vw {

// The folder that holds the database and the files beside it.
QString appFolder();
void setAppFolder(const QString& folder);
// A file of the application folder by its established name ("vantrelw.ini").
QString appPath(const QString& fileName);

// The main database's file name, and its path in the application folder: every route to
// the main database starts here.
inline constexpr QLatin1StringView kMainDatabaseFile{"vantrelw.mdb"};
QString mainDatabasePath();

// --folder DIR when given, else $XDG_DATA_HOME/vantrelw.
QString defaultAppFolder();
QString appFolderFromArguments(const QStringList& arguments);

// Where the delivered files lie beside the executable.
QString deliveredFolder();
void setDeliveredFolder(const QString& folder);

// Creates a missing application folder and lays in every delivered file; an existing but
// empty folder is laid in the same way; a folder holding anything is used as it stands.
// Returns true when the files were laid in. A failure says in Thai which file or folder.
bool prepareAppFolder(const QString& folder, const QString& delivered);

}  // namespace vw
