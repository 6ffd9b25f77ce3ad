#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

// The shared module: the state every screen reads, and the start-up opening of the database.
namespace Vantrel_Module {

// The one connection the application shares; unset until OpenMainDatabase opens it.
//
// Which connection a screen uses: its own reads and writes (a lookup, a save, a batch in a
// transaction, a recordset it opens and closes in one handler) go through SharedDatabase.
// A data control (vw::forms::DataControl) and the grid bound to it open their own connection
// to vw::mainDatabasePath(), so that the rows they keep open never hold up a write on the
// shared one; the report engine opens its own too. A screen never opens a connection of its
// own for anything else.
extern vw::db::Database SharedDatabase;
// The start-up form's own connection, used while it reads the settings row.
extern vw::db::Database StartupDatabase;
// One recordset variable that several parts fill in turn.
extern vw::db::Recordset SharedRecordset;
extern QString LoginUserName;
extern qint16 LoginLevel;

// The administrator who comes with the delivered database: user management never deletes
// him nor changes his level, and a conversion whose user table lacks him puts him back.
inline constexpr char kReservedUserName[] = "tavlen";

// Compacts vantrelw.mdb through tempdb.mdb and opens SharedDatabase. Every failing step is
// shown and the next one runs. Returns false when SharedDatabase could not be opened.
bool OpenMainDatabase();

// The tables every database of the application holds and the application never makes:
// a file without them is another program's database.
const QStringList& TablesTheApplicationNeverCreates();
// Raises, in Thai, when the file is not a whole SQLite database or lacks those tables.
// Reads only.
void CheckApplicationDatabase(const QString& path);

// Back to the values every start begins with (the process's end, or a test's next case):
// the connections close and the instance lock goes, with its file when no other instance
// holds it.
void ResetModuleState();

namespace detail {
// Called at each point of the compaction with the point's name; tests stop a process there.
extern std::function<void(std::string_view)> compactionProbe;
// How long a start waits for another instance that is swapping the database at this moment
// (its compaction); a start never waits for an instance that merely runs.
extern int swapWaitMs;
}  // namespace detail

}  // namespace Vantrel_Module
