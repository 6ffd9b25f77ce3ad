#pragma once

#include "platform/core/error.h"

#include <QString>

struct sqlite3;

namespace vw::db {

// Jet's error numbers for the failures screens rely on.
namespace jet {
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int UpdateWithoutAddNew = 3020;
inline constexpr int FileNotFound = 3024;
inline constexpr int TableExists = 3010;
inline constexpr int ObjectExists = 3012;
inline constexpr int FileInUse = 3045;
inline constexpr int CannotOpenDatabase = 3049;
inline constexpr int OpenedExclusively = 3051;
inline constexpr int TooFewParameters = 3061;
inline constexpr int SyntaxError = 3075;
inline constexpr int InputTableNotFound = 3078;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int FieldNotUpdatable = 3164;
inline constexpr int RecordDeleted = 3167;
inline constexpr int FieldDefinedTwice = 3191;
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3260;
inline constexpr int ItemNotFound = 3265;
inline constexpr int IndexedField = 3280;
inline constexpr int ZeroLength = 3315;
inline constexpr int RequiredNull = 3314;
inline constexpr int ReadOnly = 3027;
inline constexpr int DiskError = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int DuplicateKey = 3022;
inline constexpr int NotUpdatable = 3251;
inline constexpr int ObjectInvalid = 3420;
inline constexpr int ConversionError = 3421;
inline constexpr int Unrecognized = 3343;
inline constexpr int Reserved = 3000;
inline constexpr int InvalidArgument = 3001;
inline constexpr int NoTransaction = 3034;
inline constexpr int InvalidName = 3125;
inline constexpr int InvalidBookmark = 3159;
inline constexpr int NoFieldDefined = 3264;
}  // namespace jet

[[noreturn]] void raiseJet(int number, const QString& arg = QString(), const QString& arg2 = QString());
// The same for a failure of one field, which the error carries so that a screen can name its box.
[[noreturn]] void raiseJetField(int number, const QString& field, const QString& arg = QString(),
                                const QString& arg2 = QString());
// What happened and what to do, in Thai, ending with the number (numberedText). `arg` is what
// the failure is about (a file, a table, a column, the statement); a number without a text of
// its own says that the database could not do it, with `arg` (and `arg2`) as the detail.
QString jetDescription(int number, const QString& arg = QString(), const QString& arg2 = QString());

// Turns the last SQLite failure of a connection into Jet's error. `path` names the file
// for the file errors; `sql` is the statement that failed. SQLite's own (English) message
// follows the Thai text only as a detail for support, where no Jet number tells the failure.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& path, const QString& sql = QString());

}  // namespace vw::db
