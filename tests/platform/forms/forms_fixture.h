#pragma once

#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace formstest {

// Shows a window and waits until it is the active window, so that focus moves as on screen.
// Types a text into the box that has the focus: keys for plain letters, the input method's
// way for Thai (the test library's key table has no Thai keys).
inline void typeText(QWidget* w, const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 126) ascii = false;
    if (ascii) return QTest::keyClicks(w, text);
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}

inline bool showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 2000);
}

// Records messages like RecordingSink and, as a real message box does, takes the focus
// away into a window of its own for as long as it is "open", then gives it back.
class FocusTakingSink : public vw::RecordingSink {
public:
    vw::MsgAnswer message(const QString& text, vw::MsgButtons buttons, vw::MsgIcon icon,
                          const QString& title) override {
        QPointer<QWidget> back = QApplication::activeWindow();
        QDialog box;
        box.setWindowTitle(QStringLiteral(" "));
        box.resize(200, 80);
        box.show();
        box.activateWindow();
        (void)QTest::qWaitForWindowActive(&box, 2000);
        QCoreApplication::processEvents();
        box.hide();
        if (back) {
            back->activateWindow();
            (void)QTest::qWaitForWindowActive(back, 2000);
        }
        QCoreApplication::processEvents();
        return vw::RecordingSink::message(text, buttons, icon, title);
    }
};

// A fresh database file with a table of drugs: code, name, count, split.
class DbFixture {
public:
    DbFixture() {
        path = folder.file(QStringLiteral("vantrelw.mdb"));
        db = vw::db::createDatabase(path);
        using namespace vw::db;
        TableDef td = db.createTableDef(QStringLiteral("pharm"));
        td.appendField(FieldDef::text(QStringLiteral("dcode"), 20));
        td.appendField(FieldDef::text(QStringLiteral("dname"), 40));
        td.appendField(FieldDef::of(QStringLiteral("dbott"), DataType::Double));
        td.appendField(FieldDef::text(QStringLiteral("ddefa"), 20));
        td.appendField(FieldDef::of(QStringLiteral("dnum"), DataType::Long));
        db.appendTableDef(td);
    }
    ~DbFixture() {
        if (db.isOpen()) db.close();
    }
    void add(const QVariant& code, const QVariant& name, const QVariant& bott, const QVariant& defa) {
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa) VALUES (?, ?, ?, ?)"),
                   {code, name, bott, defa});
    }
    // n rows made in one statement: codes D000001.. with counts 1..n.
    void addMany(int n) {
        db.execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                                  "INSERT INTO pharm (dcode, dname, dbott, ddefa, dnum) "
                                  "SELECT printf('D%06d', x), 'drug ' || x, x * 1.5, '10', x FROM c"),
                   {n});
    }

    vwtest::TempFolder folder;
    QString path;
    vw::db::Database db;
};

// The number of a failure f raises, or 0.
using vwtest::errorOf;

}  // namespace formstest
