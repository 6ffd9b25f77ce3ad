#include "file_ops.h"

#include "error.h"
#include "file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vw {

void syncFile(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseErrnoFileError(errno, path);
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (rc != 0) raiseErrnoFileError(e, path);
}

void syncFolder(const QString& folder) {
    const QByteArray p = QFile::encodeName(folder);
    int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseErrnoFileError(errno, folder);
    ::fsync(fd);  // some file systems refuse fsync on folders; the rename already happened
    ::close(fd);
}

void atomicReplace(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        raiseErrnoFileError(errno, to);
    syncFolder(QFileInfo(to).absolutePath());
}

void copyFileMode(const QString& from, const QString& to) {
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) != 0) raiseErrnoFileError(errno, from);
    if (::chmod(QFile::encodeName(to).constData(), st.st_mode & 07777) != 0) raiseErrnoFileError(errno, to);
}

void writeFileAtomically(const QString& path, const QByteArray& contents) {
    const QFileInfo target(path);
    // A name of its own each time, made by the system so that it never meets an existing file.
    QByteArray tmpl = QFile::encodeName(QDir(target.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) raiseErrnoFileError(errno, path);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const QByteArray tmp = tmpl;
    int failure = 0;
    auto fail = [&](int e) {
        if (!failure) failure = e ? e : EIO;
    };
    const char* p = contents.constData();
    qsizetype left = contents.size();
    while (left > 0 && !failure) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        } else if (n == 0) {
            fail(ENOSPC);
        } else {
            p += n;
            left -= n;
        }
    }
    // An existing file keeps its mode; a new one gets what the user's mask allows.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (!failure && ::fchmod(fd, mode) != 0) fail(errno);
    if (!failure && ::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) fail(errno);
    if (failure) {
        ::unlink(tmp.constData());
        raiseErrnoFileError(failure, path);
    }
    if (::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        ::unlink(tmp.constData());
        raiseErrnoFileError(e, path);
    }
    syncFolder(target.absolutePath());
}

// ---- the instance lock ----
// Open file description locks: held per open of the file (so two holders in one process
// meet each other, as two processes do), and changed from exclusive to shared atomically.

namespace {

bool lockWholeFile(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno == EINTR) continue;
        return false;
    }
}

bool busyError(int e) { return e == EAGAIN || e == EACCES || e == EWOULDBLOCK; }

// Whether the descriptor still stands for the file at path (the last holder of another
// run may have removed it between our open and our lock).
bool stillTheFile(int fd, const QByteArray& path) {
    struct stat a {}, b {};
    if (::fstat(fd, &a) != 0 || ::stat(path.constData(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] void raiseLockFileProblem(const QString& path, int number, const QString& what) {
    throw Error(number, QStringLiteral("ใช้แฟ้มล็อก %1 ในโฟลเดอร์ %2 ไม่ได้ เพราะ%3 "
                                       "จึงไม่ได้จัดระเบียบฐานข้อมูลในครั้งนี้ แต่ยังใช้งานต่อได้ "
                                       "โปรดลบ %1 ออกเมื่อไม่มีผู้ใดเปิดโปรแกรมนี้อยู่ หรือให้ผู้ดูแลเครื่องแก้ไข [ข้อผิดพลาด %4]")
                                    .arg(QFileInfo(path).fileName(),
                                         QDir::toNativeSeparators(QFileInfo(path).absolutePath()), what)
                                    .arg(number));
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Outcome InstanceLock::acquire(const QString& path) {
    release();
    const QByteArray p = QFile::encodeName(path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int e = errno;
            if (e == EISDIR) raiseLockFileProblem(path, err::PathFileAccess, QStringLiteral("เป็นโฟลเดอร์ ไม่ใช่แฟ้ม"));
            if (e == EACCES || e == EPERM || e == EROFS)
                raiseLockFileProblem(path, err::PermissionDenied,
                                     QStringLiteral("ไม่มีสิทธิ์เขียนแฟ้มนี้ (อาจเป็นของผู้ใช้อื่น หรือโฟลเดอร์เป็นแบบอ่านอย่างเดียว)"));
            if (e == ELOOP) raiseLockFileProblem(path, err::PathFileAccess, QStringLiteral("เป็นลิงก์ ไม่ใช่แฟ้มจริง"));
            raiseLockFileProblem(path, fileErrorNumber(e, path), QString::fromLocal8Bit(std::strerror(e)));
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            ::close(fd);
            raiseLockFileProblem(path, err::PathFileAccess, QStringLiteral("ไม่ใช่แฟ้มธรรมดา"));
        }
        Outcome outcome;
        if (lockWholeFile(fd, F_WRLCK)) {
            outcome = Outcome::Sole;
        } else if (!busyError(errno)) {
            const int e = errno;
            ::close(fd);
            raiseLockFileProblem(path, err::PathFileAccess, QString::fromLocal8Bit(std::strerror(e)));
        } else if (lockWholeFile(fd, F_RDLCK)) {
            outcome = Outcome::Shared;
        } else {
            // Another instance holds it exclusively: it is swapping the database right now.
            ::close(fd);
            return Outcome::Busy;
        }
        if (!stillTheFile(fd, p)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = path;
        return outcome;
    }
    raiseLockFileProblem(path, err::PathFileAccess, QStringLiteral("แฟ้มถูกลบและสร้างใหม่ซ้ำ ๆ"));
}

void InstanceLock::share() {
    if (fd_ >= 0) lockWholeFile(fd_, F_RDLCK);
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    // The last holder removes the file: only while it holds it alone, and only when the
    // name still stands for the file it holds.
    if (lockWholeFile(fd_, F_WRLCK) && stillTheFile(fd_, QFile::encodeName(path_)))
        ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace vw
