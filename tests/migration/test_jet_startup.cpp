#include "migration/conversion.h"
#include "migration/jet_startup.h"
#include "migration_fixture.h"

#include "shell/startup_form.h"

#include <unistd.h>

namespace {
QString jetFixture(const char* name) {
    const QByteArray env = qgetenv("VW_JET_FIXTURES");
    const QString dir = env.isEmpty()
                            ? QDir(QStringLiteral(VW_SOURCE_ROOT)).absoluteFilePath(QStringLiteral("../shared/fixtures/jet"))
                            : QString::fromLocal8Bit(env);
    return QDir(dir).filePath(QString::fromLatin1(name));
}
QByteArray contents(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

class JetStartupTest : public MigrationTest {
protected:
    void SetUp() override {
        MigrationTest::SetUp();
        jet = jetFixture("dates-jet4.mdb");
        if (!QFileInfo::exists(jet)) GTEST_SKIP() << "no Jet fixture " << jet.toStdString();
        QFile::remove(dbPath());
        ASSERT_TRUE(QFile::copy(jet, dbPath()));
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString jet;
};

// The start-up with a Jet file as the database: it is kept, never opened, the delivered
// database takes its place, one message says where it went, and the run goes on.
TEST_F(JetStartupTest, TheStartUpKeepsTheJetFileAndGoesOnWithTheDeliveredDatabase) {
    // A file of the kept name from before is never overwritten.
    QFile old(folder.file(QStringLiteral("vantrelw-jet.mdb")));
    old.open(QIODevice::WriteOnly);
    old.write("someone's file");
    old.close();

    vw::shell::frmCreateShortCut form;
    const auto road = form.Form_Load();
    EXPECT_NE(road, vw::shell::frmCreateShortCut::Road::Failed);
    ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("Jet 4")));
    EXPECT_TRUE(sink.texts()[0].contains(folder.file(QStringLiteral("vantrelw-jet-2.mdb"))));
    EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("แปลงฐานข้อมูลจากเวอร์ชั่นก่อน เป็นเวอร์ชั่น 2.1")));
    EXPECT_EQ(contents(folder.file(QStringLiteral("vantrelw-jet.mdb"))), QByteArray("someone's file"));
    EXPECT_EQ(contents(folder.file(QStringLiteral("vantrelw-jet-2.mdb"))), contents(jet));
    EXPECT_EQ(vw::db::sniffDatabaseFile(dbPath()), vw::db::FileKind::Sqlite);
    EXPECT_TRUE(Vantrel_Module::SharedDatabase.isOpen());
    EXPECT_TRUE(Vantrel_Module::SharedDatabase.hasTable(QStringLiteral("pharm")));
    EXPECT_EQ(vw::migration::PendingJetDatabase(folder.path()), folder.file(QStringLiteral("vantrelw-jet-2.mdb")));

    // The next start finds an SQLite database and says nothing.
    Vantrel_Module::ResetModuleState();
    sink.clear();
    EXPECT_TRUE(vw::migration::SetAsideJetDatabase(folder.path(), QDir(vw::deliveredFolder()).filePath(QStringLiteral("vantrelw.mdb")))
                    .isEmpty());
    EXPECT_EQ(sink.count(), 0);
}

// The conversion takes the kept file as the earlier database; this Jet file holds none of
// the six tables, so it is refused and nothing changes: the live database keeps what was
// typed since, no backup is written, and the marker still names the kept file.
TEST_F(JetStartupTest, TheConversionRefusesAKeptFileWithoutTheSixTables) {
    vw::migration::SetAsideJetDatabaseAtStartup();
    ASSERT_EQ(sink.count(), 1);
    auto live = openLive();
    live.execute(QStringLiteral("INSERT INTO pharm (dcode) VALUES ('TYPED')"));
    live.close();
    const QByteArray before = contents(dbPath());

    const auto r = vw::migration::ConvertToVersion21(folder.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("แฟ้ม vantrelw-jet.mdb ไม่ใช่ฐานข้อมูลของโปรแกรมรุ่นก่อน")))
        << r.message.toStdString();
    EXPECT_TRUE(contents(dbPath()) == before);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("oldvantrel.mdb"))));
    EXPECT_EQ(vw::migration::PendingJetDatabase(folder.path()), folder.file(QStringLiteral("vantrelw-jet.mdb")));
    EXPECT_EQ(contents(folder.file(QStringLiteral("vantrelw-jet.mdb"))), contents(jet));
}

// The delivered database laid in the Jet file's place is as open to others as that file was.
TEST_F(JetStartupTest, TheDeliveredDatabaseTakesTheJetFilesMode) {
    const QString message = vw::migration::SetAsideJetDatabase(
        folder.path(), QDir(vw::deliveredFolder()).filePath(QStringLiteral("vantrelw.mdb")));
    ASSERT_FALSE(message.isEmpty());
    EXPECT_EQ(QFile::permissions(dbPath()), QFile::permissions(folder.file(QStringLiteral("vantrelw-jet.mdb"))));
    EXPECT_EQ(QFile::permissions(dbPath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A start that stopped after keeping the file (both names on it, the marker written) keeps
// that same file on the next start instead of a second copy.
TEST_F(JetStartupTest, AStartStoppedAfterKeepingTheFileKeepsItOnce) {
    const QString kept = folder.file(QStringLiteral("vantrelw-jet.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(dbPath()).constData(), QFile::encodeName(kept).constData()), 0);
    QFile marker(folder.file(QString::fromLatin1(vw::migration::kJetMarker)));
    marker.open(QIODevice::WriteOnly);
    marker.write("vantrelw-jet.mdb");
    marker.close();
    const QString message = vw::migration::SetAsideJetDatabase(
        folder.path(), QDir(vw::deliveredFolder()).filePath(QStringLiteral("vantrelw.mdb")));
    EXPECT_TRUE(message.contains(kept)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vantrelw-jet-2.mdb"))));
    EXPECT_EQ(contents(kept), contents(jet));
    EXPECT_EQ(vw::db::sniffDatabaseFile(dbPath()), vw::db::FileKind::Sqlite);
}
