#include "file_ops.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vw {

namespace {
[[noreturn]] void raiseErrno(const QString& what) {
    const int e = errno;
    if (e == ENOENT) raise(err::FileNotFound, QStringLiteral("File not found: %1").arg(what));
    if (e == EACCES || e == EPERM) raise(err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(what));
    raise(err::PathFileAccess,
          QStringLiteral("Path/File access error: %1 (%2)").arg(what, QString::fromLocal8Bit(std::strerror(e))));
}
}  // namespace

void syncFile(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseErrno(path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) raiseErrno(path);
}

void syncFolder(const QString& folder) {
    const QByteArray p = QFile::encodeName(folder);
    int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseErrno(folder);
    ::fsync(fd);  // some file systems refuse fsync on folders; the rename already happened
    ::close(fd);
}

void atomicReplace(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) raiseErrno(to);
    syncFolder(QFileInfo(to).absolutePath());
}

void writeFileAtomically(const QString& path, const QByteArray& contents) {
    const QString tmp = path + QStringLiteral(".new");
    {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raise(err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(path));
        if (f.write(contents) != contents.size()) {
            f.close();
            QFile::remove(tmp);
            raise(err::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
        }
        f.flush();
        ::fsync(f.handle());
    }
    if (QFile::exists(path)) QFile::setPermissions(tmp, QFile::permissions(path));
    atomicReplace(tmp, path);
}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquireExclusive(const QString& path) {
    release();
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) raiseErrno(path);
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    // Someone else runs: wait for any exclusive hold of theirs to end, then share.
    ::flock(fd_, LOCK_SH);
    return false;
}

void InstanceLock::share() {
    if (fd_ >= 0) ::flock(fd_, LOCK_SH);
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vw
