/*
 * Gives a test a tmpfs of a fixed size by making a fresh folder and mounting over it. The
 * constructor raises nothing when a step fails; it leaves a reason and mounted() false, so a test
 * looks there before using the paths. The destructor undoes the two steps in reverse.
 */
#include "small_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vwtest {

SmallDisk::SmallDisk(qint64 bytes) {
    // mkdtemp writes the final name into this buffer, so path_ is taken from it only after the
    // call.
    QByteArray tmpl = QDir::temp().filePath(QStringLiteral("vw-small-disk-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(tmpl.data())) {
        reason_ = QStringLiteral("no folder for the mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    path_ = QString::fromLocal8Bit(tmpl);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", tmpl.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        reason_ = QStringLiteral("cannot mount a small tmpfs (%1; needs root and mount rights)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::rmdir(tmpl.constData());
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // Detached lazily, so that a file still open inside does not hold up the unmount.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    if (!path_.isEmpty()) ::rmdir(QFile::encodeName(path_).constData());
}

bool SmallDisk::remountReadOnly() const {
    return mounted_ && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

QString SmallDisk::file(const QString& name) const { return QDir(path_).filePath(name); }

void SmallDisk::fill(const QString& name) const {
    const int fd = ::open(QFile::encodeName(file(name)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const QByteArray block(4096, 'f');
    // A write cut short still counts as progress; the loop ends when nothing more goes in.
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // The last bytes that fit, less than a block.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

}  // namespace vwtest
