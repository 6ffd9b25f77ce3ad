#pragma once

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/printing/printers.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/temp_folder.h"
#include "support/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

// An application folder laid in from the delivered files with the shared database open on
// it, a recording message sink and a fake printer system.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        QString failed;
        ASSERT_TRUE(folder.layIn(QStringLiteral(VW_DELIVERED_DIR), &failed)) << failed.toStdString();
        vw::setAppFolder(folder.path());
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
        printers = std::make_unique<vw::printing::ScopedPrinterSystem>(fakePrinters);
        db = vw::db::Database::open(folder.file(QStringLiteral("vantrelw.mdb")));
        Vantrel_Module::SharedDatabase = db;
    }

    void TearDown() override {
        vwtest::deleteTopLevelWindows();
        Vantrel_Module::ResetModuleState();
        db = vw::db::Database();
        printers.reset();
        scope.reset();
    }

    void sql(const QString& statement, const QVariantList& params = {}) { db.execute(statement, params); }
    QVariant scalar(const QString& statement, const QVariantList& params = {}) { return db.scalar(statement, params); }
    void emptySettingsTables() {
        for (const char* t : {"constant", "editrpt", "constant1", "setprinter"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    // Gives the reserved administrator a password, so that the login may be switched on.
    void giveAdministratorAPassword();

    vwtest::TempFolder folder;
    vw::db::Database db;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
    vw::printing::FakePrinterSystem fakePrinters;
    std::unique_ptr<vw::printing::ScopedPrinterSystem> printers;
};

// A legacy stored form is enough: any password that is set can be typed at the login.
inline void SettingsTest::giveAdministratorAPassword() {
    sql(QStringLiteral("UPDATE \"user\" SET password = 'tfdsfu' WHERE username = 'tavlen'"));
}
