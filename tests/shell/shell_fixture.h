/*
 * Gives each shell test its own copy of the delivered application folder and replaces messages,
 * printers and the program's ending with recording or fake ones. SetUp resets the shared module
 * and shell state before installing these, and TearDown removes the windows before taking them
 * away. Derived fixtures call SetUp first, then prepare rows with sql and open the main database
 * themselves.
 */
#pragma once

#include "platform/core/app_folder.h"
#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/db/database.h"
#include "platform/printing/printers.h"
#include "schema_and_helpers/vantrel_module.h"
#include "shell/application.h"
#include "support/temp_folder.h"
#include "support/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

// An application folder laid in from the delivered files, a recording message sink, a fake
// printer system, and an ending that only counts.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        vw::shell::ResetShellState();
        const QDir delivered(QStringLiteral(VW_DELIVERED_DIR));
        QString failed;
        ASSERT_TRUE(folder.layIn(delivered.path(), &failed)) << failed.toStdString();
        vw::setAppFolder(folder.path());
        vw::setDeliveredFolder(delivered.path());
        sink.clear();
        ended = 0;
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
        printers = std::make_unique<vw::printing::ScopedPrinterSystem>(fakePrinters);
        // The callback holds this, so TearDown has to clear it before the fixture is destroyed.
        vw::shell::SetApplicationEnder([this] { ++ended; });
    }

    void TearDown() override {
        // Windows go first, while the sink, the fake printers and the module state they may use
        // are still in place.
        vwtest::deleteTopLevelWindows();
        vw::shell::ResetShellState();
        Vantrel_Module::ResetModuleState();
        vw::shell::SetApplicationEnder(nullptr);
        printers.reset();
        scope.reset();
    }

    QString dbPath() const { return folder.file(QStringLiteral("vantrelw.mdb")); }

    // Runs statements on the folder's database before the start.
    void sql(const QString& statement, const QVariantList& params = {}) {
        // Each call opens and closes its own connection, so nothing stays open between statements.
        auto d = vw::db::Database::open(dbPath());
        d.execute(statement, params);
        d.close();
    }
    QVariant scalar(const QString& statement, const QVariantList& params = {}) {
        auto d = vw::db::Database::open(dbPath());
        const QVariant v = d.scalar(statement, params);
        d.close();
        return v;
    }

    template <class W = QWidget>
    W* window(const QString& name) const {
        // Hidden windows do not count, so a closed form gives null. A visible one of another type
        // than W also gives null.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return qobject_cast<W*>(w);
        return nullptr;
    }

    // Members are destroyed in reverse order, so each scope object goes before the sink or printer
    // system it refers to.
    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
    vw::printing::FakePrinterSystem fakePrinters;
    std::unique_ptr<vw::printing::ScopedPrinterSystem> printers;
    int ended = 0;
};
