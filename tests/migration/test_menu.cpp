#include "migration/frm_cdata.h"
#include "migration/frm_tran.h"
#include "migration_fixture.h"

#include "shell/main_window.h"
#include "shell/maintenance.h"
#include "platform/core/app_folder.h"

#include <QAction>
#include <QMdiArea>

using vw::shell::frmMain;

// The Settings menu opens both forms, wired as the application wires them.
class MigrationMenuTest : public MigrationTest {
protected:
    void SetUp() override {
        MigrationTest::SetUp();
        frmMain::screens()[QStringLiteral("frmCdata")] = [](frmMain& w) { vw::migration::ShowDosImport(&w); };
        frmMain::screens()[QStringLiteral("frmTran")] = [](frmMain& w) {
            vw::migration::ShowConversion(
                &w, [&w] { return !w.area()->subWindowList().isEmpty(); },
                [&w] {
                        // The tables the template leaves to the start-up are made now, so the run goes on.
                        vw::shell::RunStartupMaintenance(vw::appPath(QStringLiteral("data.mdb")), {}, {});
                        w.rsConstant1 = Vantrel_Module::SharedDatabase.openRecordset(QStringLiteral("select * from constant1"));
                });
        };
    }
    void TearDown() override {
        MigrationTest::TearDown();
        frmMain::screens().erase(QStringLiteral("frmCdata"));
        frmMain::screens().erase(QStringLiteral("frmTran"));
    }
    frmMain* start(int level) {
        sql(QStringLiteral("UPDATE constant1 SET expnum4 = 0"));
        EXPECT_TRUE(Vantrel_Module::OpenMainDatabase());
        Vantrel_Module::LoginLevel = static_cast<qint16>(level);
        return vw::shell::ShowMainWindow();
    }
};

TEST_F(MigrationMenuTest, AnAdministratorOpensBothForms) {
    frmMain* w = start(2);
    ASSERT_TRUE(w->item(QStringLiteral("Sub3(2)"))->isEnabled());
    w->item(QStringLiteral("Sub3(2)"))->trigger();
    QApplication::processEvents();
    auto* cdata = window<vw::migration::frmCdata>(QStringLiteral("frmCdata"));
    ASSERT_NE(cdata, nullptr);
    EXPECT_TRUE(cdata->isModal());
    cdata->Command_Click(2);
    QApplication::processEvents();

    ASSERT_TRUE(w->item(QStringLiteral("Sub3(4)"))->isEnabled());
    w->item(QStringLiteral("Sub3(4)"))->trigger();
    QApplication::processEvents();
    auto* tran = window<vw::migration::frmTran>(QStringLiteral("frmTran"));
    ASSERT_NE(tran, nullptr);
    // After the conversion the main window reads its settings row on the new file.
    sink.script({vw::MsgAnswer::Yes});
    tran->Command(0)->click();
    ASSERT_EQ(sink.count(), 2) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[1].startsWith(QStringLiteral("แปลงฐานข้อมูลเรียบร้อยแล้ว"))) << sink.texts()[1].toStdString();
    sink.clear();
    EXPECT_EQ(w->RepackScreenName(), QStringLiteral("frmVantrel"));
    EXPECT_TRUE(Vantrel_Module::SharedDatabase.hasTable(QStringLiteral("setprinter")));
    EXPECT_GT(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM rpttable")).toInt(), 0);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}

TEST_F(MigrationMenuTest, StaffCannotChooseEitherAndTheConversionRefusesThem) {
    frmMain* w = start(0);
    EXPECT_FALSE(w->item(QStringLiteral("Sub3(2)"))->isEnabled());
    EXPECT_FALSE(w->item(QStringLiteral("Sub3(4)"))->isEnabled());
    // The form checks the level itself as well.
    auto* tran = new vw::migration::frmTran;
    tran->show();
    tran->Command(0)->click();
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("การแปลงฐานข้อมูลทำได้เฉพาะผู้ดูแลระบบ")});
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("oldvantrel.mdb"))));
}

// Pictures of both forms for the documentation:
// VW_SCREENSHOT_DIR=docs ./build/tests/migration/test_migration --gtest_filter=*Screenshot*
TEST_F(MigrationMenuTest, Screenshots) {
    const QString dir = qEnvironmentVariable("VW_SCREENSHOT_DIR");
    DbfFixture t = dosDrugTable();
    for (int i = 0; i < 40; ++i) t.add({"D" + QByteArray::number(i), "x", "1", "u", "1"});
    t.write(folder.file(QStringLiteral("VANTREL2.DBF")));
    start(2);
    auto* cdata = new vw::migration::frmCdata;
    cdata->PickFile(folder.file(QStringLiteral("VANTREL2.DBF")));
    cdata->show();
    cdata->Command(1)->click();
    QApplication::processEvents();
    const QImage importShot = cdata->grab().toImage();
    EXPECT_FALSE(importShot.isNull());
    auto* tran = new vw::migration::frmTran;
    tran->show();
    sink.script({vw::MsgAnswer::Yes});
    tran->Command(0)->click();
    QApplication::processEvents();
    const QImage tranShot = tran->grab().toImage();
    if (dir.isEmpty()) return;
    importShot.save(QDir(dir).filePath(QStringLiteral("dos-import.png")));
    tranShot.save(QDir(dir).filePath(QStringLiteral("conversion.png")));
}
