#pragma once

#include "error.h"

#include <QString>

namespace vw {

// The file and disk failures a user meets, said in Thai: what happened to which file and
// what to do about it. The error number stays the one the failure had, so that callers and
// support can still tell the failures apart.
namespace file_error {
inline constexpr int DeviceIo = 57;   // "Device I/O error"
inline constexpr int DiskFull = 61;   // "Disk full"
inline constexpr int PathNotFound = 76;  // "Path not found"
}  // namespace file_error

// The message for a failure number on the file at path (the file's name is shown, and its
// folder where that helps to find it). `detail` is added where the number alone is vague.
QString fileErrorText(int number, const QString& path, const QString& detail = QString());
[[noreturn]] void raiseFileError(int number, const QString& path, const QString& detail = QString());

// The runtime number of a system error code (errno): 53 missing, 61 disk full, 70 no right,
// 76 no such folder, 57 a device error, 75 any other.
int fileErrorNumber(int errnum, const QString& path);
// Raises the Thai form of errno for the file at path.
[[noreturn]] void raiseErrnoFileError(int errnum, const QString& path);

// The same failure, said in Thai when it is a file or disk failure of the file at path
// (Jet's 3024, 3027, 3043, 3044, 3045, 3049, 3051, 3343 and the runtime ones); any other
// failure is given back as it was.
Error inThai(const Error& e, const QString& path);

// Whether the folder that holds path has less free room than `need` bytes.
bool diskNearlyFull(const QString& path, qint64 need = 1 << 20);

}  // namespace vw
