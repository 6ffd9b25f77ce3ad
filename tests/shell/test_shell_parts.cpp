/*
 * Checks the parts around the shell that need no window: the desktop entry text and file, the
 * delivered database files, and the laying-in of an application folder. The two DesktopShortcut
 * tests stand alone, while the DeliveredTest ones run on the folder and database that ShellTest
 * prepares. Data mostly travels one way, from the delivered files into a temporary folder, and is
 * then read back through Database or the file system. What is asserted about the settings row here
 * is what the start-up tests build on.
 */
#include "resources/delivered_tables.h"
#include "schema_and_helpers/schema_layouts.h"
#include "shell/desktop_shortcut.h"
#include "shell/maintenance.h"
#include "shell_fixture.h"
#include "support/error_of.h"
#include "platform/core/app_folder.h"

#include <QFileInfo>

using namespace vw::shell;

TEST(DesktopShortcut, ArgumentsAreQuotedSoThatNoCharacterChangesTheCommand) {
    // The folder argument carries the characters with a meaning of their own inside a quoted Exec
    // argument: the double quote, dollar, backtick and backslash, and the percent sign that opens
    // a field code.
    const QString text = DesktopEntryText(QStringLiteral("ชื่อ"), QStringLiteral("/opt/vantrel w/vantrelw"),
                                          {QStringLiteral("--folder"), QStringLiteral("/data/a\"b$c`d\\e%f")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=ชื่อ\n")));
    // Two escapings are stacked. Quoting puts a backslash before a quote, dollar, backtick or
    // backslash, and the entry's string rules then double each backslash. So a quote in the folder
    // name stands in the file as two backslashes and a quote, one backslash becomes four, and the
    // percent sign is doubled.
    EXPECT_TRUE(text.contains(
        QStringLiteral("\nExec=\"/opt/vantrel w/vantrelw\" \"--folder\" \"/data/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"\n")));
}

TEST(DesktopShortcut, TheDefaultFolderIsNotPassed) {
    vwtest::TempFolder desk;
    // The folder and the default folder differ only by the closing slash, so the comparison must
    // be of paths and not of raw text. A plain string compare would pass the folder on as an
    // argument.
    const QString path = WriteDesktopShortcut(desk.path(), QStringLiteral("/usr/bin/vantrelw"),
                                              QStringLiteral("/home/u/.local/share/vantrelw"),
                                              QStringLiteral("/home/u/.local/share/vantrelw/"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The line break directly after the quoted program proves that no argument follows it.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/usr/bin/vantrelw\"\n")));
    EXPECT_EQ(QFileInfo(path).fileName(), ShortcutName() + QStringLiteral(".desktop"));
}

class DeliveredTest : public ShellTest {};

TEST_F(DeliveredTest, TheDeliveredDatabaseHoldsEveryObjectAndItsFirstRows) {
    auto d = vw::db::Database::open(dbPath());
    for (const auto& t : vw::delivered::expectedTables()) EXPECT_TRUE(d.hasTable(QString::fromLatin1(t.name))) << t.name;
    for (const auto* t : Vantrel_Module::OwnedTableLayouts()) EXPECT_TRUE(d.hasTable(t->name)) << t->name.toStdString();
    EXPECT_TRUE(d.hasQuery(QStringLiteral("qvantrel")));
    EXPECT_TRUE(d.hasQuery(QStringLiteral("qvantrelext")));
    // One query checks both switches: expnum4 = 1 is login off and expnum5 = 0 is the question not
    // yet asked, so a delivered database starts on the question.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT expnum4 || '/' || expnum5 FROM constant1")).toString(), QStringLiteral("1/0"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username = 'tavlen' AND password IS NULL "
                                      "AND level = 2")).toInt(), 1);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM generaltable")).toInt(), 5);
    EXPECT_GE(d.scalar(QStringLiteral("SELECT count(*) FROM rpttable")).toInt(), 3);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT F00 FROM rptgabtable WHERE RptCode = '0003'")).toInt(), 11);
    // The report files the settings name are delivered beside it.
    auto rs = d.openRecordset(QStringLiteral("constant"));
    for (const char* f : {"rptname", "pharmrpt", "vantrelrpt"})
        EXPECT_TRUE(QFileInfo::exists(folder.file(rs.value(QString::fromLatin1(f)).toString()))) << f;
    // The version 2.1 template holds the tables a conversion fills, all empty.
    auto t = vw::db::Database::open(folder.file(QStringLiteral("newvantrelw.mdb")));
    // A missing table would also read as 0 if the failed query gave an empty value, so this proves
    // emptiness more firmly than presence.
    for (const auto& tab : vw::delivered::expectedTables())
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromLatin1(tab.name))).toInt(), 0);
    EXPECT_TRUE(t.hasQuery(QStringLiteral("qvantrel")));
}

TEST_F(DeliveredTest, TheRepackReportQueryShowsDisplayDates) {
    auto d = vw::db::Database::open(dbPath());
    // The row gives no dexp, which is what makes ddexp Null below, while dproduce holds year,
    // month and day as eight digits: 25670315 is shown as 15 / 03 / 2567.
    d.execute(QStringLiteral("INSERT INTO vantrel (dcode, dproduce, dpack) VALUES ('A1', '25670315', '________')"));
    auto rs = d.openRecordset(QStringLiteral("qvantrel"));
    EXPECT_EQ(rs.value(QStringLiteral("ddproduce")).toString(), QStringLiteral("15 / 03 / 2567"));
    EXPECT_TRUE(vw::isNull(rs.value(QStringLiteral("ddexp"))));
    EXPECT_EQ(rs.fieldNames().last(), QStringLiteral("id"));
}

TEST_F(DeliveredTest, ANewFolderIsLaidInFromTheDeliveredFiles) {
    vwtest::TempFolder parent;
    const QString target = QDir(parent.path()).filePath(QStringLiteral("vantrelw"));
    // The return value tells whether the folder was laid in: true here for a folder that does not
    // exist yet, false below for one that already holds something.
    EXPECT_TRUE(vw::prepareAppFolder(target, QStringLiteral(VW_DELIVERED_DIR)));
    for (const char* f : {"vantrelw.mdb", "data.mdb", "newvantrelw.mdb", "pack001.rpt", "contact.txt"})
        EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QString::fromLatin1(f)))) << f;
    // Deleting the database leaves the other files in place, so the folder is not empty. The
    // second call must neither fill it again nor put the missing database back.
    QFile::remove(QDir(target).filePath(QStringLiteral("vantrelw.mdb")));
    EXPECT_FALSE(vw::prepareAppFolder(target, QStringLiteral(VW_DELIVERED_DIR)));  // used as it stands
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("vantrelw.mdb"))));

    // A folder made beforehand and still empty is laid in as a new one; a hidden file is
    // something in it.
    const QString empty = QDir(parent.path()).filePath(QStringLiteral("made-empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_TRUE(vw::prepareAppFolder(empty, QStringLiteral(VW_DELIVERED_DIR)));
    EXPECT_TRUE(QFileInfo::exists(QDir(empty).filePath(QStringLiteral("vantrelw.mdb"))));
    const QString hidden = QDir(parent.path()).filePath(QStringLiteral("hidden"));
    ASSERT_TRUE(QDir().mkpath(hidden));
    // A directory listing leaves out dot files unless asked for them, so an emptiness check
    // without hidden entries would take this folder for a new one.
    QFile dot(QDir(hidden).filePath(QStringLiteral(".keep")));
    ASSERT_TRUE(dot.open(QIODevice::WriteOnly));
    dot.close();
    EXPECT_FALSE(vw::prepareAppFolder(hidden, QStringLiteral(VW_DELIVERED_DIR)));
    EXPECT_FALSE(QFileInfo::exists(QDir(hidden).filePath(QStringLiteral("vantrelw.mdb"))));

    // A folder that cannot be made is said in Thai, with its number.
    QString description;
    // Directories cannot be created under /proc, even by root, so the failure does not depend on
    // who runs the test.
    EXPECT_EQ(vwtest::errorOf([&] { vw::prepareAppFolder(QStringLiteral("/proc/vw-no/app"), QStringLiteral(VW_DELIVERED_DIR)); },
                              &description),
              vw::err::PathFileAccess);
    EXPECT_TRUE(description.contains(QStringLiteral("ไม่ได้"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("[ข้อผิดพลาด 75]"))) << description.toStdString();
}
