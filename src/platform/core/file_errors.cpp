/*
 * Words file and database-file failures in Thai for a given path and throws them.
 * raiseErrnoFileError maps an errno to a number with fileErrorNumber, then raiseFileError builds
 * the text through fileErrorText, whose sentences come from body. inThai serves errors that
 * already exist: it rewords them under the same number and looks at the disk or the folder where
 * the number alone could mislead. No state is kept between calls.
 */
#include "file_errors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vw {

namespace {

// A path that ends in a slash has no file name, so the whole path is shown rather than a gap in
// the sentence.
QString nameOf(const QString& path) {
    const QString n = QFileInfo(path).fileName();
    return n.isEmpty() ? path : n;
}
QString folderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

// Asks about the containing folder, not the file: a writable file can still lie in a folder where
// nothing new may be created.
bool folderWritable(const QString& path) {
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

}  // namespace

// The folder is queried because the file itself may not exist. When the query fails the answer is
// false, so a full disk is reported only on evidence.
bool diskNearlyFull(const QString& path, qint64 need) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &s) != 0) return false;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. With 200 blocks of
    // 4096 bytes, 819200 is below a need of 1048576 and the disk counts as nearly full.
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize) < need;
}

namespace {

// What happened and what to do, for the kind of failure; the number is added by the caller.
QString body(int number, const QString& path, const QString& detail) {
    const QString name = nameOf(path);
    const QString folder = folderOf(path);
    QString text;
    // Some database numbers share the sentence of a runtime number, as 3024 does with
    // FileNotFound. Name and folder go into one arg() call, so a "%2" inside a file name is not
    // taken for a place marker.
    switch (number) {
    case err::FileNotFound:
    case 3024:
        text = QStringLiteral("ไม่พบแฟ้ม %1 ในโฟลเดอร์ %2 โปรดนำแฟ้มนี้ (หรือแฟ้มสำรองของแฟ้มนี้) มาวางไว้ในโฟลเดอร์นั้น "
                              "แล้วเปิดโปรแกรมใหม่")
                   .arg(name, folder);
        break;
    // The order is reversed here: %1 is the folder and %2 the file.
    case file_error::PathNotFound:
        text = QStringLiteral("ไม่พบโฟลเดอร์ %1 ที่จะเก็บแฟ้ม %2 โปรดตรวจสอบว่าโฟลเดอร์นี้ยังอยู่ แล้วลองใหม่").arg(folder, name);
        break;
    // The text tells the user that the old file is still whole, so code raising this number must
    // not have damaged it.
    case file_error::DiskFull:
        text = QStringLiteral("ดิสก์เต็ม บันทึกแฟ้ม %1 ไม่ได้ แฟ้มเดิมยังอยู่ครบ โปรดลบแฟ้มที่ไม่ใช้ออกจากดิสก์ให้มีที่ว่าง "
                              "แล้วลองใหม่")
                   .arg(name);
        break;
    case err::PermissionDenied:
    case 3027:
        text = QStringLiteral("ไม่มีสิทธิ์เขียนแฟ้ม %1 ในโฟลเดอร์ %2 (แฟ้มหรือโฟลเดอร์เป็นแบบอ่านอย่างเดียว หรือเป็นของผู้ใช้อื่น) "
                              "จึงบันทึกข้อมูลลงแฟ้มนี้ไม่ได้ โปรดให้ผู้ดูแลเครื่องเปิดสิทธิ์เขียนให้ แล้วลองใหม่")
                   .arg(name, folder);
        break;
    case 3043:
        text = QStringLiteral("อ่านหรือเขียนแฟ้ม %1 บนดิสก์ไม่สำเร็จ โปรดตรวจสอบดิสก์หรือการเชื่อมต่อเครือข่าย แล้วลองใหม่").arg(name);
        break;
    case file_error::DeviceIo:
        text = QStringLiteral("ดิสก์อ่านหรือเขียนแฟ้ม %1 ไม่ได้ โปรดตรวจสอบดิสก์ แล้วลองใหม่").arg(name);
        break;
    case 3044:
        text = QStringLiteral("ใช้ %1 เป็นแฟ้มฐานข้อมูลไม่ได้ เพราะเป็นโฟลเดอร์หรือที่อยู่ที่ไม่ถูกต้อง โปรดตรวจสอบโฟลเดอร์ %2")
                   .arg(name, folder);
        break;
    // The one sentence that asks nothing of the user: the file is in use elsewhere, and work can
    // go on.
    case 3045:
        text = QStringLiteral("แฟ้ม %1 กำลังเปิดใช้อยู่ในโปรแกรมอื่น (หรือโปรแกรมนี้อีกหน้าต่างหนึ่ง) "
                              "จึงไม่ได้จัดระเบียบแฟ้มในครั้งนี้ ใช้งานต่อได้ตามปกติ")
                   .arg(name);
        break;
    case 3051:
        text = QStringLiteral("เปิดแฟ้ม %1 ในโฟลเดอร์ %2 ไม่ได้ เพราะโปรแกรมอื่นเปิดใช้แฟ้มนี้ไว้แต่ผู้เดียว หรือไม่มีสิทธิ์อ่านแฟ้มนี้ "
                              "โปรดปิดโปรแกรมนั้น หรือให้ผู้ดูแลเครื่องเปิดสิทธิ์ให้ แล้วเปิดโปรแกรมใหม่")
                   .arg(name, folder);
        break;
    // The text says the program has not changed the file, so these numbers must not be raised
    // after writing to it.
    case 3049:
    case 3343:
        text = QStringLiteral("แฟ้ม %1 ไม่ใช่ฐานข้อมูลของโปรแกรมนี้ หรือแฟ้มเสียหาย (เช่น คัดลอกมาไม่ครบ) "
                              "โปรแกรมไม่ได้แก้ไขแฟ้มนี้ โปรดนำแฟ้มสำรองที่ใช้ได้มาวางแทนในโฟลเดอร์ %2 แล้วเปิดโปรแกรมใหม่")
                   .arg(name, folder);
        break;
    // PathFileAccess ends up here, which is why raiseErrnoFileError gives it a detail.
    default:
        text = QStringLiteral("อ่านหรือเขียนแฟ้ม %1 ในโฟลเดอร์ %2 ไม่ได้ โปรดตรวจสอบแฟ้มและดิสก์ แล้วลองใหม่").arg(name, folder);
        break;
    }
    if (!detail.isEmpty()) text += QStringLiteral(" (%1)").arg(detail);
    return text;
}

}  // namespace

QString fileErrorText(int number, const QString& path, const QString& detail) {
    return numberedText(body(number, path, detail), number);
}

void raiseFileError(int number, const QString& path, const QString& detail) {
    throw Error(number, fileErrorText(number, path, detail));
}

int fileErrorNumber(int errnum, const QString& path) {
    switch (errnum) {
    case ENOENT:
        // ENOENT does not tell a missing file from a missing folder, so the folder is looked up to
        // choose the number.
        return QFileInfo(path).absoluteDir().exists() ? err::FileNotFound : file_error::PathNotFound;
    case ENOTDIR: return file_error::PathNotFound;
    case ENOSPC:
    case EDQUOT: return file_error::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::PermissionDenied;
    case EIO: return file_error::DeviceIo;
    default: return err::PathFileAccess;
    }
}

void raiseErrnoFileError(int errnum, const QString& path) {
    const int n = fileErrorNumber(errnum, path);
    // Only the catch-all number carries the system's own message; the other numbers have a
    // sentence that already names the cause.
    raiseFileError(n, path, n == err::PathFileAccess ? QString::fromLocal8Bit(std::strerror(errnum)) : QString());
}

// The number is kept even when the sentence of another failure is borrowed, so callers that test
// it see no difference. A reworded Error has no field, while a number not listed here returns the
// original with its field.
Error inThai(const Error& e, const QString& path) {
    int n = e.number();
    switch (n) {
    // The need is the file's own size but at least 1048576 bytes, which also covers a small or
    // missing file. A 10 MB file with 4 MB free gets the full-disk sentence, still numbered 3043.
    case 3043:
        // The engine gives one number for every disk failure; a full disk is the common one.
        if (diskNearlyFull(path, qMax<qint64>(QFileInfo(path).size(), 1 << 20)))
            return Error(n, numberedText(body(file_error::DiskFull, path, QString()), n));
        break;
    // The file must exist for the permission sentence to apply; otherwise 3051 keeps its usual
    // text.
    case 3051:
        // The engine says "opened exclusively" for a file it may not write beside too.
        if (QFileInfo::exists(path) && !folderWritable(path))
            return Error(n, numberedText(body(err::PermissionDenied, path, QString()), n));
        break;
    case 3024: case 3027: case 3044: case 3045: case 3049: case 3343:
    case err::FileNotFound: case err::PermissionDenied: case err::PathFileAccess:
    case file_error::DeviceIo: case file_error::DiskFull: case file_error::PathNotFound:
        break;
    default: return e;
    }
    // The original description is dropped, not added as a detail.
    return Error(n, fileErrorText(n, path));
}

}  // namespace vw
