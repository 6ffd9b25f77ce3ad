/*
 * Runs OpenMainDatabase against real files in a temporary folder. The usual course is to lay out
 * the database, scratch copy and lock file in some state, start, then read back SharedDatabase,
 * the recorded messages and what is left on disk. Module state, the application folder and the two
 * detail hooks belong to the whole process, so the fixture resets them around the tests. Where
 * another process is needed, a forked child plays it and leaves by _exit or SIGKILL, so that no
 * destructor tidies up the files it was using.
 */
#include "platform/core/app_folder.h"
#include "platform/core/file_ops.h"
#include "platform/core/message_sink.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/stat.h>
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
    // Runs while the members are still alive, so the module lets go of its database and lock
    // before the temporary folder is destroyed. The probe and the wait outlive a fixture, and a
    // test that changed them would otherwise alter the ones after it.
    void TearDown() override {
        detail::compactionProbe = nullptr;
        detail::swapWaitMs = 10000;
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
        // One transaction for all the inserts; without it SQLite would commit, and sync, once for
        // each row.
        db::Transaction t(d);
        for (int i = 0; i < rows + 200; ++i)
            d.execute(QStringLiteral("INSERT INTO pharm VALUES (?, ?)"),
                      {QString::number(i), QStringLiteral("ยาทดสอบ %1").arg(i)});
        t.commit();
        // With rows = 300 the loop stored dcode 0 to 499, and this leaves 0 to 299; the other 200
        // rows become the free space that compaction can win back. The cast is needed because
        // dcode is text, and as text "4" sorts after "300".
        d.execute(QStringLiteral("DELETE FROM pharm WHERE CAST(dcode AS INTEGER) >= ?"), {rows});
        d.close();
    }

    // Counts through a connection of its own, so the answer comes from the file at that path
    // whether or not SharedDatabase is open.
    int rowsIn(const QString& path) {
        auto d = db::Database::open(path);
        const int n = d.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt();
        d.close();
        return n;
    }

    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    // Declared after the sink so that it is destroyed first and never outlives the sink it was
    // given.
    std::unique_ptr<vw::ScopedMessageSink> scope;
};

TEST_F(OpenMainDatabaseTest, ANormalStartCompactsAndOpens) {
    makeDatabase();
    const qint64 before = QFileInfo(dbPath()).size();
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    // Holds only because makeDatabase deleted rows; a database without free pages need not shrink.
    EXPECT_LT(QFileInfo(dbPath()).size(), before);
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
}

TEST_F(OpenMainDatabaseTest, ALeftoverScratchCopyIsDeletedFirst) {
    makeDatabase();
    QFile junk(tmpPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Not a database at all, so the 300 rows found later can only have come from the real file.
    junk.write("half a compaction");
    junk.close();
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    EXPECT_EQ(rowsIn(dbPath()), 300);
}

TEST_F(OpenMainDatabaseTest, AMissingDatabaseIsReportedNotCreated) {
    // A failed compaction does not end the start: the open is still tried and fails with a message
    // of its own.
    EXPECT_FALSE(OpenMainDatabase());
    EXPECT_FALSE(SharedDatabase.isOpen());
    ASSERT_EQ(sink.count(), 2);  // the compaction and the open
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("ไม่พบแฟ้ม vantrelw.mdb"))) << sink.texts()[0].toStdString();
    EXPECT_TRUE(sink.texts()[0].endsWith(QStringLiteral("[ข้อผิดพลาด 3024]")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vantrelw.ldb"))));  // nothing to guard
    // SQLite creates a missing file unless told not to, which would leave an empty database where
    // the data is expected.
    EXPECT_FALSE(QFileInfo::exists(dbPath()));
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
}

TEST_F(OpenMainDatabaseTest, AScratchCopyWithoutTheDatabaseIsTheDataAndIsRestored) {
    makeDatabase();
    // Leaves the folder as if a run had ended with the old file gone and the compacted one not yet
    // renamed. The scratch copy is then the only copy of the data, so the rule of the leftover
    // test, delete it first, must not apply here.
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
    // With no database beside it the scratch copy may be all that is left of the data. Even
    // unreadable it is neither deleted nor given the database's name, and the start fails instead.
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
    // Sole is the state of an instance that may swap the file; share() steps down to that of one
    // merely running. Without this call the start would wait for a swap to end, as in the last
    // test of this file.
    other.share();
    EXPECT_TRUE(OpenMainDatabase());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("กำลังเปิดใช้อยู่"))) << sink.texts()[0].toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("[ข้อผิดพลาด 3045]")));
    EXPECT_TRUE(SharedDatabase.isOpen());
    // An unchanged size shows that the free pages are still there, so no compaction took place.
    EXPECT_EQ(QFileInfo(dbPath()).size(), before);
}

TEST_F(OpenMainDatabaseTest, AnExclusiveHolderLeavesTheDatabaseUnset) {
    makeDatabase();
    auto holder = db::Database::open(dbPath(), {.exclusive = true});
    EXPECT_FALSE(OpenMainDatabase());
    // The holder blocks both steps, the compaction and the open, and each reports it.
    EXPECT_EQ(sink.count(), 2);
    EXPECT_FALSE(SharedDatabase.isOpen());
    // The exclusive hold has to end before rowsIn can open the file.
    holder.close();
    EXPECT_EQ(rowsIn(dbPath()), 300);
}

// A process killed at each point of the compaction loses nothing: the next start finds the
// data whole and goes on as a normal start.
TEST_F(OpenMainDatabaseTest, AKilledCompactionLosesNoRow) {
    for (const char* point : {"before-compact", "compacted", "synced", "replaced"}) {
        SCOPED_TRACE(point);
        // Closes the database that the previous round left open before its files are removed.
        ResetModuleState();
        QFile::remove(dbPath());
        QFile::remove(tmpPath());
        makeDatabase();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string stop = point;
            // Set in the child only, so the parent's own start below runs through. Exit code 42
            // proves that the named point was reached; a child that never met it would finish the
            // start and exit with 0.
            detail::compactionProbe = [stop](std::string_view p) {
                // _exit runs no destructors and no exit handlers, so the files stay just as they
                // were at this point, as after a kill.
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
    // SetUp has just called ResetModuleState, so this pins down what a reset leaves behind,
    // whichever tests ran earlier in the process.
    EXPECT_FALSE(SharedDatabase.isSet());
    EXPECT_FALSE(StartupDatabase.isSet());
    EXPECT_FALSE(SharedRecordset.isSet());
    EXPECT_TRUE(LoginUserName.isEmpty());
    EXPECT_EQ(LoginLevel, 0);
}

namespace {
QByteArray digestOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty digest, and two such digests compare equal.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}
}  // namespace

// While one instance runs, a second start tests the lock and goes on at once: one box, the
// database opened uncompacted.
TEST_F(OpenMainDatabaseTest, ASecondStartWhileTheFirstRunsGoesOnAtOnce) {
    makeDatabase();
    // The pipe orders the two starts: the child writes its byte only after OpenMainDatabase has
    // returned, and the parent's read blocks until then.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(ready[0]);
        OpenMainDatabase();
        const char c = SharedDatabase.isOpen() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        // Keeps the child alive, and with it its hold on the lock, during the second start; the
        // parent kills it long before the sleep ends.
        sleep(5);  // runs on
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking for ever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'y');
    // Taken after the first start has compacted the file, so the comparison at the end speaks of
    // the second start alone.
    const qint64 before = QFileInfo(dbPath()).size();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(OpenMainDatabase());
    const qint64 took = clock.elapsed();
    // Ended before the checks, since a failing ASSERT returns from the test and would leave the
    // child running.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    // Well under the default swapWaitMs of 10000, so the start did not sit out the wait meant for
    // a swap.
    EXPECT_LT(took, 1000);
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("กำลังเปิดใช้อยู่")));
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(QFileInfo(dbPath()).size(), before);
}

TEST_F(OpenMainDatabaseTest, TheLockFileGoesWhenTheLastRunEnds) {
    makeDatabase();
    const QString ldb = folder.file(QStringLiteral("vantrelw.ldb"));
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_TRUE(QFileInfo::exists(ldb));
    vw::InstanceLock other;  // a second instance, started meanwhile
    EXPECT_EQ(other.acquire(ldb), vw::InstanceLock::Outcome::Shared);
    // The first run made the lock file but does not remove it while another instance shares it;
    // the last holder to let go does.
    ResetModuleState();  // the first run ends
    EXPECT_TRUE(QFileInfo::exists(ldb));
    other.release();
    EXPECT_FALSE(QFileInfo::exists(ldb));
}

TEST_F(OpenMainDatabaseTest, ALockFileThatCannotBeOpenedIsNamedNotTakenForAnotherUser) {
    makeDatabase();
    // A folder of that name cannot be opened as a file even by a user whom permission bits do not
    // stop, so the failure does not depend on who runs the test.
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("vantrelw.ldb"))));
    const qint64 before = QFileInfo(dbPath()).size();
    EXPECT_TRUE(OpenMainDatabase());
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("แฟ้มล็อก vantrelw.ldb")));
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("เป็นโฟลเดอร์")));
    EXPECT_FALSE(sink.texts()[0].contains(QStringLiteral("กำลังเปิดใช้อยู่")));
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(QFileInfo(dbPath()).size(), before);  // not swapped without the lock
}

// A run killed in the middle of a write leaves a hot journal: the next start rolls it back,
// then compacts as usual, and says nothing.
TEST_F(OpenMainDatabaseTest, AHotJournalIsRolledBackThenCompacted) {
    makeDatabase();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto d = db::Database::open(dbPath());
        d.beginTrans();
        d.execute(QStringLiteral("PRAGMA cache_size = 2"));  // dirty pages reach the file before the commit
        // About 180 bytes of Thai text a row, over 500 KB in all, far more than two cached pages
        // hold, so SQLite must write uncommitted pages to the file and keep their old contents in
        // the journal.
        for (int i = 0; i < 3000; ++i)
            d.execute(QStringLiteral("INSERT INTO pharm VALUES (?, ?)"), {QStringLiteral("k%1").arg(i), QString(60, u'ย')});
        _exit(0);  // killed before the commit
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Guards the set-up: without a journal left behind, the checks below would pass with nothing
    // rolled back.
    ASSERT_TRUE(QFileInfo::exists(dbPath() + QStringLiteral("-journal")));
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    // None of the 3000 uncommitted rows may show, and the 300 committed ones must all be back.
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
    EXPECT_FALSE(QFileInfo::exists(dbPath() + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(tmpPath()));
    EXPECT_EQ(SharedDatabase.quickCheck(), QStringLiteral("ok"));
}

TEST_F(OpenMainDatabaseTest, AReadOnlyDatabaseStaysReadOnly) {
    makeDatabase();
    ASSERT_EQ(::chmod(QFile::encodeName(dbPath()).constData(), 0444), 0);
    const qint64 before = QFileInfo(dbPath()).size();
    EXPECT_TRUE(OpenMainDatabase());
    // The file shrank although it grants nobody write access: replacing a file takes write
    // permission on its folder, not on the file itself.
    EXPECT_LT(QFileInfo(dbPath()).size(), before);  // compacted
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dbPath()).constData(), &st), 0);
    // The compacted file has to take over the mode of the old one. The mask drops the file type
    // bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// Files that are not this application's database are refused before anything is written.
TEST_F(OpenMainDatabaseTest, ForeignEmptyAndCutShortFilesAreRefusedUnchanged) {
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"another program's database",
         [&] {
             auto d = db::createDatabase(dbPath());
             d.execute(QStringLiteral("CREATE TABLE notes (body TEXT)"));
             d.close();
         }},
        {"only some of the tables",
         [&] {
             auto d = db::createDatabase(dbPath());
             // One table of the right name is not enough; vantrel and "user" are missing here.
             d.execute(QStringLiteral("CREATE TABLE pharm (dcode TEXT)"));
             d.close();
         }},
        {"an empty file", [&] { QFile f(dbPath()); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }},
        {"half a database",
         [&] {
             makeDatabase();
             QFile f(dbPath());
             // The first half still begins with a valid SQLite header, so looking at the header
             // alone would not turn this file away.
             ASSERT_TRUE(f.resize(QFileInfo(dbPath()).size() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModuleState();
        sink.clear();
        QFile::remove(dbPath());
        c.make();
        const QByteArray before = digestOf(dbPath());
        EXPECT_FALSE(OpenMainDatabase());
        // One message for the whole start, where a missing database gives two.
        ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
        EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ไม่ใช่ฐานข้อมูลของโปรแกรมนี้")));
        EXPECT_FALSE(SharedDatabase.isOpen());
        // A digest, since a write could change the contents and leave the size as it was.
        EXPECT_EQ(digestOf(dbPath()), before);
        EXPECT_FALSE(QFileInfo::exists(tmpPath()));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vantrelw.ldb"))));
    }
}

// A disk too full for the compaction: said in Thai, the database left as it was and opened.
TEST_F(OpenMainDatabaseTest, AFullDiskStopsTheCompactionWithAThaiMessage) {
    // Large enough for the database made below, roughly 1 MB of text in 4000 rows, before fill()
    // takes up what is left.
    vwtest::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    vw::setAppFolder(disk.path());
    const QString path = disk.file(QStringLiteral("vantrelw.mdb"));
    {
        auto d = db::createDatabase(path);
        d.execute(QStringLiteral("CREATE TABLE pharm (dcode VARCHAR(20), dname VARCHAR(100))"));
        d.execute(QStringLiteral("CREATE TABLE vantrel (dcode VARCHAR(20))"));
        // The start needs all three tables to accept the file; "user" passes here with a single
        // column.
        d.execute(QStringLiteral("CREATE TABLE \"user\" (username VARCHAR(20))"));
        db::Transaction t(d);
        for (int i = 0; i < 4000; ++i)
            d.execute(QStringLiteral("INSERT INTO pharm VALUES (?, ?)"), {QString::number(i), QString(80, u'ย')});
        t.commit();
        d.close();
    }
    disk.fill();
    const QByteArray before = digestOf(path);
    // A failed compaction is no reason to refuse the start: the message is shown and the result is
    // still true.
    EXPECT_TRUE(OpenMainDatabase());
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ดิสก์เต็ม"))) << sink.texts()[0].toStdString();
    EXPECT_TRUE(sink.texts()[0].endsWith(QStringLiteral("[ข้อผิดพลาด 3043]")));
    EXPECT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 4000);
    // Lets go of the database first, so the digest covers whatever closing it might have written.
    ResetModuleState();
    EXPECT_EQ(digestOf(path), before);
    EXPECT_FALSE(QFileInfo::exists(disk.file(QStringLiteral("tempdb.mdb"))));
}

// A write-protected folder: the lock file cannot be made there, which is said as it is, not
// as a file in use or held exclusively; the database opens for reading.
TEST_F(OpenMainDatabaseTest, AReadOnlyFolderIsSaidSo) {
    vwtest::SmallDisk disk(4 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    makeDatabase();
    ASSERT_TRUE(QFile::copy(dbPath(), disk.file(QStringLiteral("vantrelw.mdb"))));
    // Only now, since the copy above needs the disk writable.
    if (!disk.remountReadOnly()) GTEST_SKIP() << "cannot make the small disk read-only";
    vw::setAppFolder(disk.path());
    EXPECT_TRUE(OpenMainDatabase());
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    const QString text = sink.texts()[0];
    EXPECT_TRUE(text.contains(QStringLiteral("vantrelw.ldb"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("อ่านอย่างเดียว")));
    EXPECT_FALSE(text.contains(QStringLiteral("กำลังเปิดใช้อยู่")));
    EXPECT_FALSE(text.contains(QStringLiteral("exclusively")));
    ASSERT_TRUE(SharedDatabase.isOpen());
    EXPECT_EQ(SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM pharm")).toInt(), 300);
}

// Another instance in the middle of its compaction: the start waits a bounded time, then
// says so and opens nothing, since the file it would open is about to be replaced.
TEST_F(OpenMainDatabaseTest, AnInstanceSwappingTheFileNowIsWaitedForABoundedTime) {
    makeDatabase();
    vw::InstanceLock swapping;
    ASSERT_EQ(swapping.acquire(folder.file(QStringLiteral("vantrelw.ldb"))), vw::InstanceLock::Outcome::Sole);
    // Shortens the default wait of 10 seconds. The limit of 2000 ms below lies between the two, so
    // a start that ignored this setting would fail the test.
    detail::swapWaitMs = 200;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(OpenMainDatabase());
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("โปรดรอสักครู่")));
    EXPECT_FALSE(SharedDatabase.isOpen());
    // Once its swap is done the start goes on as a second one.
    swapping.share();
    // Drops the message about waiting, so the single one counted next comes from the second
    // attempt, which finds the database in use and opens it uncompacted.
    sink.clear();
    EXPECT_TRUE(OpenMainDatabase());
    EXPECT_EQ(sink.count(), 1);
    EXPECT_TRUE(SharedDatabase.isOpen());
}
