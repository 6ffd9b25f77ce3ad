#include "platform/core/message_sink.h"
#include "schema_and_helpers/date_texts.h"

#include <gtest/gtest.h>

using namespace Vantrel_Module;

TEST(DateTexts, MonthNamesTakeExactKeysOnly) {
    EXPECT_EQ(ThaiFullMonthName(QStringLiteral("07")), QStringLiteral("กรกฏาคม"));
    EXPECT_EQ(ThaiShortMonthName(QStringLiteral("03")), QStringLiteral("มี.ค."));
    EXPECT_EQ(ThaiShortMonthName(QStringLiteral("12")), QStringLiteral("ธ.ค."));
    EXPECT_EQ(ThaiFullMonthName(QStringLiteral("02")), QStringLiteral("กุมภาพันธ์"));
    for (const char* bad : {"7", "00", "13", " 07", "07 ", ""}) {
        EXPECT_EQ(ThaiFullMonthName(QString::fromLatin1(bad)), QString()) << bad;
        EXPECT_EQ(ThaiShortMonthName(QString::fromLatin1(bad)), QString()) << bad;
    }
    EXPECT_EQ(EnglishMonthName(1), QStringLiteral("January"));
    EXPECT_EQ(EnglishMonthName(12), QStringLiteral("December"));
    EXPECT_EQ(EnglishMonthName(0), QString());
    EXPECT_EQ(EnglishMonthName(13), QString());
}

TEST(DateTexts, TwoDigitText) {
    EXPECT_EQ(TwoDigitText(0), QStringLiteral("00"));
    EXPECT_EQ(TwoDigitText(9), QStringLiteral("09"));
    EXPECT_EQ(TwoDigitText(10), QStringLiteral("10"));
    EXPECT_EQ(TwoDigitText(31), QStringLiteral("31"));
    EXPECT_EQ(TwoDigitText(123), QStringLiteral("123"));
}

TEST(DateTexts, FixedPositionConversions) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case toYmd[] = {
        {"05/01/2561", "25610105"}, {"05-01-2561", "25610105"}, {"05.01.2561", "25610105"},
        {"  05/01/2561  ", "25610105"}, {"__/__/____", "________"}, {"", ""}, {"   ", ""},
        {"00/01/2561", "25610100"}, {"05/13/2561", "25611305"}, {"5/01/2561", "25611/5/"},
    };
    for (const auto& c : toYmd) EXPECT_EQ(DmyToYmd(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    const Case toDmy[] = {
        {"25610105", "05/01/2561"}, {"________", "__/__/____"}, {"", "__/__/____"}, {" ", "__/__/____"},
        {"    ", "__/__/____"}, {"2561", "61//2561"}, {"25611315", "15/13/2561"},
    };
    for (const auto& c : toDmy) EXPECT_EQ(YmdToDmy(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(DateTexts, ThaiDates) {
    EXPECT_EQ(YmdToThaiShortDate(QStringLiteral("25610105")), QStringLiteral("05 ม.ค. 2561"));
    EXPECT_EQ(YmdToThaiLongDate(QStringLiteral("25610705")), QStringLiteral("05 กรกฏาคม 2561"));
    EXPECT_EQ(YmdToThaiShortDate(QStringLiteral("25611305")), QStringLiteral("05  2561"));
    EXPECT_EQ(YmdToThaiLongDate(QStringLiteral("25611305")), QStringLiteral("05  2561"));
    EXPECT_EQ(YmdToThaiShortDate(QStringLiteral("________")), QStringLiteral("__  ____"));
    EXPECT_EQ(YmdToThaiLongDate(QStringLiteral(" ")), QStringLiteral("__/__/____"));
}

TEST(DateTexts, TypedDatesBecomeChristianDates) {
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    EXPECT_EQ(DmyTextToDate(QStringLiteral("05/01/2561")), QDate(2018, 1, 5));
    EXPECT_EQ(DmyTextToDate(QStringLiteral("05-01-2561")), QDate(2018, 1, 5));
    EXPECT_EQ(DmyTextToDate(QStringLiteral("29/02/2563")), QDate(2020, 2, 29));
    EXPECT_EQ(sink.count(), 0);
    struct Case {
        const char* in;
        int boxes;
    } bad[] = {
        {"29/02/2562", 1},  // 2019 is no leap year
        {"00/01/2561", 1},
        {"31/04/2561", 1},
        {"5_/01/2561", 2},  // the day fails, then the conversion of day 0
        {"__/__/____", 3},  // day, month and the conversion
    };
    for (const auto& c : bad) {
        sink.clear();
        EXPECT_EQ(DmyTextToDate(QString::fromLatin1(c.in)), ZeroDate()) << c.in;
        EXPECT_EQ(sink.count(), c.boxes) << c.in;
    }
    EXPECT_EQ(ZeroDate(), QDate(1899, 12, 30));
}

TEST(DateTexts, ADateAsTypedInTheBuddhistEraAndBack) {
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2018, 1, 5), "05/01/2561"},
        {QDate(2020, 2, 29), "29/02/2563"},
        {QDate(1999, 12, 31), "31/12/2542"},
        {QDate(), "__/__/____"},  // as an empty date box shows
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToDmyText(c.date), QString::fromLatin1(c.text)) << c.text;
        if (c.date.isValid()) {
            EXPECT_EQ(DmyTextToDate(DateToDmyText(c.date)), c.date) << c.text;
        }
    }
}
