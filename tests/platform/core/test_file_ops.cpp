#include "platform/core/error.h"
#include "platform/core/file_ops.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using vw::InstanceLock;
using Outcome = vw::InstanceLock::Outcome;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// On a full disk the old file stays whole, the temporary goes, and the caller hears of it.
TEST(WriteFileAtomically, AFullDiskLeavesTheOldFileAndRaises) {
    vwtest::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    const QString ini = disk.file(QStringLiteral("vantrelw.ini"));
    const QByteArray old = "[Default]\r\nAmountPrint=1\r\n";
    vw::writeFileAtomically(ini, old);
    disk.fill();
    for (const qsizetype size : {qsizetype(16), qsizetype(64 * 1024)}) {
        SCOPED_TRACE(size);
        try {
            vw::writeFileAtomically(ini, QByteArray(size, 'n'));
            ADD_FAILURE() << "no failure on a full disk";
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), 61);
            EXPECT_TRUE(e.description().contains(QStringLiteral("ดิสก์เต็ม"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("vantrelw.ini")));
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("[ข้อผิดพลาด 61]")));
        }
        EXPECT_EQ(contents(ini), old);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("vantrelw.ini")}));
    }
}

TEST(WriteFileAtomically, TheTemporaryNeverMeetsAnExistingFileAndTheModeStays) {
    vwtest::TempFolder folder;
    const QString path = folder.file(QStringLiteral("vantrelw.ini"));
    put(path, "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // Files whose names a fixed temporary name could take.
    put(path + QStringLiteral(".new"), "someone's");
    put(path + QStringLiteral(".tmp"), "someone else's");
    vw::writeFileAtomically(path, "new");
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(contents(path + QStringLiteral(".new")), "someone's");
    EXPECT_EQ(contents(path + QStringLiteral(".tmp")), "someone else's");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(WriteFileAtomically, AMissingFolderIsSaidInThai) {
    vwtest::TempFolder folder;
    const QString path = folder.file(QStringLiteral("gone/vantrelw.ini"));
    try {
        vw::writeFileAtomically(path, "x");
        ADD_FAILURE() << "no failure";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 76);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ไม่พบโฟลเดอร์"))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("gone"))));
}

// The lock is tested, never waited on; the first holder lowers it once its swap is done,
// and the last one to go takes the file with it.
TEST(InstanceLock, NeverWaitsAndTheLastHolderRemovesTheFile) {
    vwtest::TempFolder folder;
    const QString path = folder.file(QStringLiteral("vantrelw.ldb"));
    InstanceLock first, second, third;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(first.acquire(path), Outcome::Sole);
    EXPECT_EQ(second.acquire(path), Outcome::Busy);  // the first is swapping files
    EXPECT_FALSE(second.held());
    first.share();
    EXPECT_EQ(second.acquire(path), Outcome::Shared);
    EXPECT_EQ(third.acquire(path), Outcome::Shared);
    EXPECT_LT(clock.elapsed(), 500);
    first.release();
    EXPECT_TRUE(QFileInfo::exists(path));  // the others still run
    second.release();
    third.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    // A new run after them is the only one again.
    EXPECT_EQ(first.acquire(path), Outcome::Sole);
}

TEST(InstanceLock, ALockFileThatIsAFolderSaysSo) {
    vwtest::TempFolder folder;
    const QString path = folder.file(QStringLiteral("vantrelw.ldb"));
    ASSERT_TRUE(QDir().mkdir(path));
    InstanceLock lock;
    try {
        lock.acquire(path);
        ADD_FAILURE() << "no failure";
    } catch (const vw::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("vantrelw.ldb")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("เป็นโฟลเดอร์"))) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("in use")));
    }
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(QFileInfo(path).isDir());
}
