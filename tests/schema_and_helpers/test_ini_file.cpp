#include "platform/core/error.h"
#include "schema_and_helpers/code_page_874.h"
#include "schema_and_helpers/ini_file.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>

using namespace Vantrel_Module;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("vantrelw.ini")); }
    void put(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray contents() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    vwtest::TempFolder folder;
};

// Shows control characters, so that a failing case reads plainly.
std::string shown(const QByteArray& b) {
    return QString::fromLatin1(b).replace(u'\r', QStringLiteral("<CR>")).replace(u'\n', QStringLiteral("<LF>")).toStdString();
}

}  // namespace

TEST_F(IniFileTest, AMissingFileReadsEmptyAndIsCreated) {
    EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint"), QString());
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(IniFileTest, AReadOnlyFileIsReadAndLeftWritable) {
    put("[Default]\r\nAmountPrint=1\r\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::WriteOwner);
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    SetIniValue(path(), "Default", "AmountPrint", "0");
    EXPECT_EQ(contents(), QByteArray("[Default]\r\nAmountPrint=0\r\n"));
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::WriteOwner);
}

TEST_F(IniFileTest, TheApplicationsFileHoldsTwoLines) {
    SetIniValue(path(), "Default", "AmountPrint", "1");
    EXPECT_EQ(contents(), QByteArray("[Default]\r\nAmountPrint=1\r\n"));
    SetIniValue(path(), "Default", "AmountPrint", "0");
    EXPECT_EQ(contents(), QByteArray("[Default]\r\nAmountPrint=0\r\n"));
    EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint"), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".new")));
    put("");
    SetIniValue(path(), "Default", "AmountPrint", "1");
    EXPECT_EQ(contents(), QByteArray("[Default]\r\nAmountPrint=1\r\n"));
}

TEST_F(IniFileTest, ReadingFindsTheFirstKeyLineOfTheSection) {
    struct Case {
        const char* file;
        const char* value;
    } cases[] = {
        {"[DEFAULT]\r\nAMOUNTPRINT=1\r\n", "1"},                                 // names in capitals
        {"[Default]\r\n AmountPrint=1\r\n", ""},                                 // blank before the key
        {"[Default]\r\nAmountPrint =1\r\n", ""},                                 // blank before "="
        {"[Default] \r\nAmountPrint=1\r\n", ""},                                 // blank after the header
        {"[Other]\r\nAmountPrint=1\r\n[Default]\r\nx=1\r\n", ""},                // another section's key
        {"AmountPrint=1\r\n[Default]\r\n", ""},                                  // before the first header
        {"[Default]\r\n;AmountPrint=1\r\n", ""},                                 // a comment
        {"[Default]\r\nx=[1]\r\nAmountPrint=1\r\n", ""},                         // "[" ends the section
        {"[Default]\r\nAmountPrint=1  ; two at a time\r\n", "1  ; two at a time"},  // the whole rest
        {"[Default]\r\nAmountPrint=1\r\nAmountPrint=2\r\n", "1"},                // the first line wins
        {"[Default]\r\na=1\r\n[Other]\r\n[Default]\r\nAmountPrint=7\r\n", "7"},  // both headers searched
        {"[Default]\r\nAmountPrint=", ""},
        {"[Default]\r\nAmountPrint=5", "5"},  // a last line without a line break
        {"[Default]\nAmountPrint=5\n", ""},   // only CR ends a line
        {"[Default]\rAmountPrint=6\r", "6"},
    };
    for (const Case& c : cases) {
        put(c.file);
        EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint").toStdString(), std::string(c.value)) << shown(c.file);
        EXPECT_EQ(contents(), QByteArray(c.file));  // reading changes nothing
    }
}

TEST_F(IniFileTest, WritingReplacesAddsOrAppendsExactly) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        // The header keeps its case; the key line takes the caller's.
        {"[DEFAULT]\r\nAMOUNTPRINT=0\r\n", "[DEFAULT]\r\nAmountPrint=1\r\n"},
        // The whole line goes, what follows stays.
        {"[Default]\r\namountprint=0 ; old\r\nnext=2\r\n", "[Default]\r\nAmountPrint=1\r\nnext=2\r\n"},
        // A line with a blank before the key or the "=" is no key line.
        {"[Default]\r\n AmountPrint=0\r\nAmountPrint =0\r\n",
         "[Default]\r\nAmountPrint=1\r\n AmountPrint=0\r\nAmountPrint =0\r\n"},
        // Without the key, the new line goes directly under the header.
        {"[Default]\r\nx=1\r\ny=2\r\n", "[Default]\r\nAmountPrint=1\r\nx=1\r\ny=2\r\n"},
        {"[Other]\r\nAmountPrint=5\r\n[Default]\r\nx=1\r\n", "[Other]\r\nAmountPrint=5\r\n[Default]\r\nAmountPrint=1\r\nx=1\r\n"},
        {"[Default]\r\nx=1\r\n[Other]\r\nAmountPrint=5\r\n", "[Default]\r\nAmountPrint=1\r\nx=1\r\n[Other]\r\nAmountPrint=5\r\n"},
        // Comments: one that mentions the key stays; one with "[" ends the section.
        {"[Default]\r\n;AmountPrint=0\r\nAmountPrint=0\r\n", "[Default]\r\n;AmountPrint=0\r\nAmountPrint=1\r\n"},
        {"[Default]\r\n; see [notes]\r\nAmountPrint=0\r\n", "[Default]\r\nAmountPrint=1\r\n; see [notes]\r\nAmountPrint=0\r\n"},
        {"[Default]\r\nx=[1]\r\nAmountPrint=0\r\n", "[Default]\r\nAmountPrint=1\r\nx=[1]\r\nAmountPrint=0\r\n"},
        // A missing section goes at the end after one blank line.
        {"[Other]\r\na=1\r\n", "[Other]\r\na=1\r\n\r\n[Default]\r\nAmountPrint=1\r\n"},
        {"[Other]\r\na=1", "[Other]\r\na=1\r\n\r\n[Default]\r\nAmountPrint=1\r\n"},
        // Key lines before the first header are never touched.
        {"AmountPrint=9\r\n[Default]\r\nAmountPrint=0\r\n", "AmountPrint=9\r\n[Default]\r\nAmountPrint=1\r\n"},
        // Runs of blank lines become one; blank lines at the top and bottom go.
        {"\r\n\r\n[Default]\r\n\r\n\r\n\r\nx=1\r\n\r\n\r\n", "[Default]\r\nAmountPrint=1\r\n\r\nx=1\r\n"},
        {"[Other]\r\n\r\n\r\n\r\n\r\nb=2\r\n[Default]\r\nAmountPrint=0\r\n\t\r\n",
         "[Other]\r\n\r\nb=2\r\n[Default]\r\nAmountPrint=1\r\n"},
        {"  \r\n[Default]\r\nAmountPrint=0\r\n  ", "  \r\n[Default]\r\nAmountPrint=1\r\n  \r\n"},  // blanks stay
        // A header without a line break after it is not found: the section comes again.
        {"[Default]", "[Default]\r\n\r\n[Default]\r\nAmountPrint=1\r\n"},
        // The key's line without a line break is replaced to the end.
        {"[Default]\r\nAmountPrint=0", "[Default]\r\nAmountPrint=1\r\n"},
    };
    for (const Case& c : cases) {
        put(c.before);
        SetIniValue(path(), "Default", "AmountPrint", "1");
        EXPECT_EQ(shown(contents()), shown(c.after)) << "before: " << shown(c.before);
    }
    put("[Default]");
    SetIniValue(path(), "Default", "AmountPrint", "1");
    EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint"), QStringLiteral("1"));
}

TEST_F(IniFileTest, TextIsCodePage874) {
    // Thai text and a byte the code page leaves unassigned both carry over unchanged.
    put("[Default]\r\nNote=\xFF\xA1\r\n");
    EXPECT_EQ(GetIniValue(path(), "Default", "Note"), vw::cp874::charOf(0xFF) + QStringLiteral("ก"));
    SetIniValue(path(), "ค่า", "Name", "ทดสอบ");
    EXPECT_EQ(contents(), QByteArray("[Default]\r\nNote=\xFF\xA1\r\n\r\n[\xA4\xE8\xD2]\r\nName=\xB7\xB4\xCA\xCD\xBA\r\n"));
    EXPECT_EQ(GetIniValue(path(), "ค่า", "name"), QStringLiteral("ทดสอบ"));
    SetIniValue(path(), "Default", "Note", "é");  // no code in the page: written as the system would
    EXPECT_EQ(GetIniValue(path(), "Default", "Note"), QStringLiteral("?"));
}

TEST_F(IniFileTest, ALongFileOverflowsOnlyWhereThePositionsDo) {
    const QByteArray filler = "[Other]\r\n" + QByteArray(32800, 'x') + "\r\n";
    // A present section beyond the limit: overflow, nothing written.
    const QByteArray far = filler + "[Default]\r\nAmountPrint=0\r\n";
    put(far);
    try {
        SetIniValue(path(), "Default", "AmountPrint", "1");
        ADD_FAILURE() << "no overflow";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), vw::runtimeDescription(vw::err::Overflow));
    }
    EXPECT_EQ(contents(), far);
    EXPECT_EQ(GetIniValue(path(), "Default", "AmountPrint"), QStringLiteral("0"));  // reading has no limit

    // A missing section is added at any length.
    put(filler);
    SetIniValue(path(), "Default", "AmountPrint", "1");
    EXPECT_EQ(contents(), filler + "\r\n[Default]\r\nAmountPrint=1\r\n");

    // A section near the top works however long the file is.
    const QByteArray near = "[Default]\r\nAmountPrint=0\r\n" + filler;
    put(near);
    SetIniValue(path(), "Default", "AmountPrint", "1");
    EXPECT_EQ(contents(), "[Default]\r\nAmountPrint=1\r\n" + filler);
}

TEST_F(IniFileTest, FileFailuresGoToTheCaller) {
    const QString nowhere = folder.file(QStringLiteral("no/such/folder/vantrelw.ini"));
    for (auto call : {std::function<void()>([&] { GetIniValue(nowhere, "Default", "AmountPrint"); }),
                      std::function<void()>([&] { SetIniValue(nowhere, "Default", "AmountPrint", "1"); })}) {
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), 76);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// On a full disk the INI file keeps what it held, and the caller hears of it in Thai.
TEST(IniFileOnAFullDisk, AWriteLeavesTheOldFile) {
    vwtest::SmallDisk disk(128 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    const QString ini = disk.file(QStringLiteral("vantrelw.ini"));
    SetIniValue(ini, "Default", "AmountPrint", "0");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    disk.fill();
    try {
        SetIniValue(ini, "Default", "AmountPrint", "1");
        ADD_FAILURE() << "no failure on a full disk";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ดิสก์เต็ม"))) << e.description().toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(GetIniValue(ini, "Default", "AmountPrint"), QStringLiteral("0"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // the file and the filler
}
