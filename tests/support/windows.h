#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vwtest {

// Deletes every window a test left open (a window deleted with its owner is skipped), and
// lets the deferred deletes run, so that the next test starts with none.
inline void deleteTopLevelWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const auto& w : windows) delete w.data();
    QApplication::processEvents();
}

}  // namespace vwtest
