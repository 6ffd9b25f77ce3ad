#pragma once

#include <QString>

// A Jet file of the Windows edition found as vantrelw.mdb is never opened or compacted as
// the database: it is kept under a name that overwrites nothing, the delivered database is
// laid in its place, and the conversion later takes the kept file.
namespace vw::migration {

// Does that in the folder; returns the message to show, or empty when vantrelw.mdb is no
// Jet file. Failures are raised, and leave vantrelw.mdb as it was or the delivered database.
QString SetAsideJetDatabase(const QString& folder, const QString& deliveredDatabase);

// The start-up's call, before the database is opened: the application folder and the
// delivered files; its one message (or failure) goes through the message sink.
void SetAsideJetDatabaseAtStartup();

}  // namespace vw::migration
