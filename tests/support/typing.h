#pragma once

#include "platform/forms/box_events.h"
#include "platform/forms/masked_date_box.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Typing into a shown, active form as a user does, with the focus handlers run.
namespace vwtest {

// Puts the focus into the box (its got-focus handling runs) and types the keys; a date box
// from its first place.
inline void typeInto(QWidget* box, const QString& keys) {
    box->setFocus();
    vw::forms::settleFocus();
    if (auto* date = qobject_cast<vw::forms::MaskedDateBox*>(box)) date->setCursorPosition(0);
    QTest::keyClicks(box, keys);
}

// Enter in the box that has the focus, and the focus handlers that follow.
inline void pressEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    vw::forms::settleFocus();
}

}  // namespace vwtest
