#pragma once

#include <QString>

namespace vwtest {

// A small tmpfs of its own, mounted for one test, so that a full disk can be met for real.
// Mounting needs root and a system that allows it; where it cannot be had, skipReason()
// says why and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& skipReason() const { return reason_; }
    QString path() const { return path_; }
    QString file(const QString& name) const;
    // Makes the whole disk read-only, as a write-protected share is.
    bool remountReadOnly() const;
    // Fills what room is left with one file.
    void fill(const QString& name = QStringLiteral("filler")) const;

private:
    QString path_;
    QString reason_;
    bool mounted_ = false;
};

}  // namespace vwtest
