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
// Writes the whole file through a temporary of a unique name beside it, flushed to disk,
// and a rename: the old contents stay until the new ones are complete. A failed step
// removes the temporary, leaves the old file as it was and raises. An existing file keeps
// its mode.
void writeFileAtomically(const QString& path, const QByteArray& contents);
// Gives `to` the permission bits of `from`.
void copyFileMode(const QString& from, const QString& to);

// An advisory lock file held by every running instance. The first instance of a run
// takes it exclusively for the maintenance that swaps files and then lowers it to shared;
// later ones share it. Nothing ever waits on it.
class InstanceLock {
public:
    enum class Outcome {
        Sole,    // this process is the only holder: it may swap files
        Shared,  // others run too: shared with them
        Busy,    // another instance is swapping files at this moment
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens the lock file (creating it) and tests it without waiting. A lock file that
    // cannot be opened or locked raises, saying what is wrong with it.
    Outcome acquire(const QString& path);
    // Lowers an exclusive hold to shared, at once and without a gap.
    void share();
    // Ends the hold; the last holder removes the lock file.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    QString path_;
};

}  // namespace vw
