#include "platform/core/app_folder.h"
#include "platform/core/file_ops.h"
#include "platform/core/message_sink.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vantrel_Module;
namespace db = vw::db;

class OpenMainDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModuleState();
        vw::setAppFolder(folder.path());
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
    }
    void TearDown() override {
        detail::compactionProbe = nullptr;
        ResetModuleState();
    }

    QString dbPath() const { return folder.file(QStringLiteral("vantrelw.mdb")); }
    QString tmpPath() const { return folder.file(QStringLiteral("tempdb.mdb")); }

    // A database with rows and some free pages, so that compaction has work to do.
    void makeDatabase(int rows = 300) {
        auto d = db::createDatabase(dbPath());
        auto td = d.createTableDef(QStringLiteral("pharm"));
        td.appendField(db::FieldDef::text(QStringLiteral("dcode"), 20));
        td.appendField(db::FieldDef::text(QStringLiteral("dname"), 100));
        d.appendTableDef(td);
        // The other tables every database of the application holds.
        d.execute(QStringLiteral("CREATE TABLE vantrel (dcode VARCHAR(20))"));
        d.execute(QStringLiteral("CREATE TABLE \"user\" (username VARCHAR(20), password VARCHAR(255), level INTEGER)"));
        db::Transaction t(d);
        for (int i = 0; i < rows + 200; ++i)
            d.execute(QStringLiteral("INSERT INTO pharm VALUES (?, ?)"),
                      {QString::number(i), QStringLiteral("ยาทดสอบ %1").arg(i)});
        t.commit();
        d.execute(QStringLiteral("DELETE FROM pharm WHERE CAST(dcode AS INTEGER) >= ?"), {rows});
        d.close();
    }

    int rowsIn(const QString& path) {
        auto d = db::Database::open(path);
        const int n = d.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt();
        d.close();
        return n;
    }

    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
};

TEST_F(OpenMainDatabaseTest, ANormalStartCompactsAndOpens) {
    makeDatabase();
    const qint64 before = QFileInfo(dbPath()).size();
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    EXPECT_LT(QFileInfo(dbPath()).size(), before);
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
}

TEST_F(OpenMainDatabaseTest, ALeftoverScratchCopyIsDeletedFirst) {
    makeDatabase();
    QFile junk(tmpPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("half a compaction");
    junk.close();
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    EXPECT_EQ(rowsIn(dbPath()), 300);
}

TEST_F(OpenMainDatabaseTest, AMissingDatabaseIsReportedNotCreated) {
    EXPECT_FALSE(OpenMainDatabase());
    EXPECT_FALSE(SharedDatabase.isOpen());
    ASSERT_EQ(sink.count(), 2);  // the compaction and the open
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("ไม่พบแฟ้ม vantrelw.mdb"))) << sink.texts()[0].toStdString();
    EXPECT_TRUE(sink.texts()[0].endsWith(QStringLiteral("[ข้อผิดพลาด 3024]")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vantrelw.ldb"))));  // nothing to guard
    EXPECT_FALSE(QFileInfo::exists(dbPath()));
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
}

TEST_F(OpenMainDatabaseTest, AScratchCopyWithoutTheDatabaseIsTheDataAndIsRestored) {
    makeDatabase();
    ASSERT_TRUE(QFile::rename(dbPath(), tmpPath()));
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
}

TEST_F(OpenMainDatabaseTest, ADamagedScratchCopyWithoutTheDatabaseIsKept) {
    QFile junk(tmpPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'z'));
    junk.close();
    EXPECT_FALSE(OpenMainDatabase());
    EXPECT_TRUE(QFileInfo::exists(tmpPath()));
    EXPECT_EQ(QFileInfo(tmpPath()).size(), 8192);
    EXPECT_FALSE(QFileInfo::exists(dbPath()));
}

TEST_F(OpenMainDatabaseTest, ADatabaseInUseByAnotherInstanceIsOpenedUncompacted) {
    makeDatabase();
    const qint64 before = QFileInfo(dbPath()).size();
    vw::InstanceLock other;  // another running instance
    ASSERT_EQ(other.acquire(folder.file(QStringLiteral("vantrelw.ldb"))), vw::InstanceLock::Outcome::Sole);
    other.share();
    EXPECT_TRUE(OpenMainDatabase());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("กำลังเปิดใช้อยู่"))) << sink.texts()[0].toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("[ข้อผิดพลาด 3045]")));
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(QFileInfo(dbPath()).size(), before);
}

TEST_F(OpenMainDatabaseTest, AnExclusiveHolderLeavesTheDatabaseUnset) {
    makeDatabase();
    auto holder = db::Database::open(dbPath(), {.exclusive = true});
    EXPECT_FALSE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 2);
    EXPECT_FALSE(SharedDatabase.isOpen());
    holder.close();
    EXPECT_EQ(rowsIn(dbPath()), 300);
}

// A process killed at each point of the compaction loses nothing: the next start finds the
// data whole and goes on as a normal start.
TEST_F(OpenMainDatabaseTest, AKilledCompactionLosesNoRow) {
    for (const char* point : {"before-compact", "compacted", "synced", "replaced"}) {
        SCOPED_TRACE(point);
        ResetModuleState();
        QFile::remove(dbPath());
        QFile::remove(tmpPath());
        makeDatabase();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string stop = point;
            detail::compactionProbe = [stop](std::string_view p) {
                if (p == stop) _exit(42);
            };
            OpenMainDatabase();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 42);
        sink.clear();
        EXPECT_TRUE(OpenMainDatabase());
        EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
        EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    }
}

TEST_F(OpenMainDatabaseTest, ModuleStateStartsEmpty) {
    EXPECT_FALSE(SharedDatabase.isSet());
    EXPECT_FALSE(StartupDatabase.isSet());
    EXPECT_FALSE(SharedRecordset.isSet());
    EXPECT_TRUE(LoginUserName.isEmpty());
    EXPECT_EQ(LoginLevel, 0);
}
