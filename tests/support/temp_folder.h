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

private:
    QTemporaryDir dir_;
};

}  // namespace vwtest
