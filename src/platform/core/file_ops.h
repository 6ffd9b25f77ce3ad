#pragma once

#include <QByteArray>
#include <QString>

namespace vw {

// Flushes a file's contents to disk.
void syncFile(const QString& path);
// Flushes a folder's entries (after a rename) to disk.
void syncFolder(const QString& folder);
// Puts `from` in place of `to` in one atomic rename, then flushes the folder.
void atomicReplace(const QString& from, const QString& to);
// Writes the whole file through a temporary beside it and a rename: the old contents
// stay until the new ones are complete.
void writeFileAtomically(const QString& path, const QByteArray& contents);

// An advisory lock file held by every running instance. The first instance of a run
// may take it exclusively for maintenance that swaps files; later ones share it.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens the lock file and takes it exclusively when no other process holds it.
    // Returns true when this process is the only holder.
    bool acquireExclusive(const QString& path);
    // Lowers the lock to shared (blocking until others' exclusive holds end).
    void share();
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vw
