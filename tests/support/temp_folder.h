#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vwtest {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    // Lays in a copy of every file of a folder (the delivered files), each writable by its
    // owner as an installation leaves it; false, naming the file in *failed, when one cannot be copied.
    bool layIn(const QString& fromDir, QString* failed = nullptr) const;

private:
    QTemporaryDir dir_;
};

}  // namespace vwtest
