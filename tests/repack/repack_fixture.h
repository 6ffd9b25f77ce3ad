/*
 * Gives each repack test its own copy of the delivered application folder and database, so that a
 * test may change rows and settings freely. SetUp points the application at the copy, sends
 * messages to a recording sink, and shares the open database through Vantrel_Module, where the
 * screens find it. The helpers insert rows straight into the tables, past the screens' rules.
 * TearDown removes the windows first, while the database and the sink they may use still exist.
 */
#pragma once

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/temp_folder.h"
#include "support/windows.h"

#include "platform/core/number_text.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The delivered database in a fresh application folder, shared as at run time, with a few
// drugs and a recording message sink.
class RepackTest : public ::testing::Test {
protected:
    // A fatal assertion here leaves SetUp at once, and GoogleTest still runs TearDown; that is why
    // TearDown asks whether db is open.
    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        QString failed;
        ASSERT_TRUE(folder.layIn(QStringLiteral(VW_DELIVERED_DIR), &failed)) << failed.toStdString();
        vw::setAppFolder(folder.path());
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
        db = vw::db::Database::open(folder.file(QStringLiteral("vantrelw.mdb")));
        Vantrel_Module::SharedDatabase = db;
        drug("A1", "พาราเซตามอล", 1000, 10, "เม็ด", "20");
        drug("A12", "แอสไพริน", 500, 20, "เม็ด", "365");
        drug("B7", "ยาน้ำแก้ไอ", 1, 1, "ขวด", "");
    }
    void TearDown() override {
        vwtest::deleteTopLevelWindows();
        Vantrel_Module::ResetModuleState();
        if (db.isOpen()) db.close();
        scope.reset();
    }

    // An empty days text is stored as a single space, so a drug without its own days holds a blank
    // and not NULL.
    void drug(const char* code, const char* name, const QVariant& bott, const QVariant& defa, const char* unit,
              const char* days) {
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, ddesc, dsuggest, dexpand1, "
                                  "dexpand2) VALUES (?, ?, ?, ?, ?, ' ', ' ', ' ', ?)"),
                   {QString::fromUtf8(code), QString::fromUtf8(name), bott, defa, QString::fromUtf8(unit),
                    *days ? QVariant(QString::fromUtf8(days)) : QVariant(QStringLiteral(" "))});
    }
    // A record as the screen stores one; returns its id.
    qint64 record(const QString& code, const QString& name, const QString& lot = QStringLiteral("L1"),
                  const QVariant& produce = QStringLiteral("25610105")) {
        // The amounts agree with each other: 10 x 12.5 / 3 = 41.67, which rounds to the 42 stored
        // in dvantrelok.
        db.execute(QStringLiteral("INSERT INTO vantrel (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, "
                                  "dvantrelok, dproduce, dpack, dexp, dusername, dexpand1, dexpand2, dexpand3, "
                                  "dexpand10) VALUES (?, '083000', ?, 10, 12.5, ?, 3, 42, ?, '25610110', '25630105', "
                                  "'somchai', 'เม็ด', '730', 'keep3', 'keep10')"),
                   {code, name, lot, produce});
        return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // The table name goes into the SQL text because a placeholder can stand only for a value.
    int count(const QString& table) { return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
    vw::db::Database db;
};
