/*
 * Lays the delivered files into a temporary folder, opens the database found there and assigns it
 * to the module's SharedDatabase, so that tests and module code work on the same rows. Tests put
 * drugs in with drug() and read them back by SQL through rowOf(), column() and drugCount(), past
 * the code under test. A derived fixture that has its own SetUp must call this one first, since db
 * is not open before it.
 */
#pragma once

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/temp_folder.h"
#include "support/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// An application folder with the delivered database and report templates, the shared
// database open on it, and every message recorded.
class DrugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        QString failed;
        ASSERT_TRUE(folder.layIn(QStringLiteral(VW_DELIVERED_DIR), &failed)) << failed.toStdString();
        vw::setAppFolder(folder.path());
        db = vw::db::Database::open(dbPath());
        Vantrel_Module::SharedDatabase = db;
    }
    // Runs even when layIn failed in SetUp, hence the isOpen test. Windows go first, while the
    // database they may use is still open.
    void TearDown() override {
        vwtest::deleteTopLevelWindows();
        Vantrel_Module::ResetModuleState();
        if (db.isOpen()) db.close();
    }

    QString dbPath() const { return folder.file(QStringLiteral("vantrelw.mdb")); }

    // A drug row as another screen or an import would leave it.
    void drug(const QVariant& code, const QVariant& name, const QVariant& count = QVariant(),
              const QVariant& split = QVariant(), const QVariant& unit = QVariant()) {
        db.execute(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack) VALUES (?, ?, ?, ?, ?)"),
                   {code, name, count, split, unit});
    }
    qint64 rowOf(const QString& code) {
        // COLLATE BINARY makes case count: "b002" does not find "B002". With no such row the
        // result is 0.
        return db.scalar(QStringLiteral("SELECT rowid FROM pharm WHERE dcode = ?1 COLLATE BINARY"), {code}).toLongLong();
    }
    QVariant column(const QString& code, const char* column) {
        // A column name cannot be a bound parameter, so it is put into the SQL text. A Null result
        // means a Null value or no such row.
        return db.scalar(QStringLiteral("SELECT %1 FROM pharm WHERE dcode = ?1 COLLATE BINARY").arg(QLatin1String(column)),
                         {code});
    }
    int drugCount() { return db.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(); }
    // The codes of a recordset's rows in order.
    static QStringList codes(vw::db::Recordset rs) {
        QStringList out;
        if (rs.recordCount() == 0) return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(QStringLiteral("dcode")).toString();
        return out;
    }

    vwtest::TempFolder folder;
    vw::db::Database db;
    vw::RecordingSink sink;
    // Declared after sink, so it is destroyed first and never outlives the sink it refers to.
    vw::ScopedMessageSink scope{sink};
};
