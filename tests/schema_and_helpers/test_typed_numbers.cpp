// What a day count or a quantity typed into a box may be, as tables.
#include "schema_and_helpers/typed_numbers.h"

#include <gtest/gtest.h>

using namespace Vantrel_Module;
using vw::db::DataType;

TEST(TypedNumbers, DayCounts) {
    struct Case {
        QVariant value;
        std::optional<double> days;
        const char* refused;  // what the message says; nullptr: accepted
    } cases[] = {
        {QStringLiteral("30"), 30, nullptr},
        {QStringLiteral(" 12.6 "), 12.6, nullptr},  // the caller rounds as its box does
        {QStringLiteral("1,095"), 1095, nullptr},
        {QStringLiteral(""), 0, nullptr},  // no days given
        {QStringLiteral("   "), 0, nullptr},
        {QVariant(), 0, nullptr},
        {180, 180, nullptr},
        {QStringLiteral("-0.4"), -0.4, nullptr},  // rounds to 0
        {QStringLiteral("abc"), std::nullopt, "ไม่ใช่ตัวเลข"},
        {QStringLiteral("12abc"), std::nullopt, "ไม่ใช่ตัวเลข"},
        {QStringLiteral("1O"), std::nullopt, "ไม่ใช่ตัวเลข"},  // a letter O
        {QStringLiteral("๓๐"), std::nullopt, "ไม่ใช่ตัวเลข"},  // Thai digits are not read by the number texts
        {QStringLiteral("3 0"), std::nullopt, "ไม่ใช่ตัวเลข"},
        {QStringLiteral("-5"), -5, "ติดลบ"},
        {-30, -30, "ติดลบ"},
        {QStringLiteral("-0.5"), -0.5, "ติดลบ"},  // rounds to -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(DayCountOf(c.value), c.days);
        const auto refused = RefusedDayCount(QStringLiteral("ช่องวัน"), c.value);
        ASSERT_EQ(refused.has_value(), c.refused != nullptr);
        if (!refused) continue;
        EXPECT_TRUE(refused->startsWith(QStringLiteral("ช่องวัน \"") + c.value.toString().trimmed() + u'"'))
            << refused->toStdString();
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.refused))) << refused->toStdString();
    }
}

TEST(TypedNumbers, WhatAColumnStoresExactly) {
    struct Case {
        const char* typed;
        DataType type;
        int size, decimals;
        const char* refused;  // what the message says; nullptr: stored as typed but for rounding
    } cases[] = {
        {"99999999999999999999", DataType::Double, 8, 2, "มีตัวเลขเกิน 15 หลัก"},
        {"999999999999999", DataType::Double, 8, 2, nullptr},
        {"9999999999999999", DataType::Double, 8, 2, "15 หลัก"},
        {"100000000000000000000", DataType::Double, 8, 2, nullptr},  // one digit: a double holds it
        {"1,234,567,890,123.45", DataType::Double, 8, 2, nullptr},
        {"1234567890123.455", DataType::Double, 8, 2, nullptr},  // rounds to .46: fifteen digits
        {"12345678901234.56", DataType::Double, 8, 2, "15 หลัก"},
        {"12345678901234.56", DataType::Double, 8, 0, nullptr},   // the box keeps whole numbers
        {"99999999999999.995", DataType::Double, 8, 2, nullptr},  // rounds up to 100000000000000.00
        {"0.004", DataType::Double, 8, 2, nullptr},
        {"-123.45", DataType::Double, 8, 2, nullptr},
        {"1e400", DataType::Double, 8, 2, nullptr},  // not a number as the boxes read them: stored as 0
        {"abc", DataType::Double, 8, 2, nullptr},
        {"", DataType::Double, 8, 2, nullptr},
        {"12345678", DataType::Single, 4, 2, "มีตัวเลขเกิน 7 หลัก"},
        {"1234567", DataType::Single, 4, 2, nullptr},
        {"32767", DataType::Integer, 2, 2, nullptr},
        {"32768", DataType::Integer, 2, 2, "มากเกินกว่าที่บันทึกได้"},
        {"-32768", DataType::Integer, 2, 2, nullptr},
        {"12.5", DataType::Integer, 2, 2, "ต้องเป็นจำนวนเต็ม"},
        {"12.5", DataType::Integer, 2, 0, nullptr},  // rounded to 13 before it is stored
        {"2147483648", DataType::Long, 4, 2, "มากเกินกว่าที่บันทึกได้"},
        {"256", DataType::Byte, 1, 0, "มากเกินกว่าที่บันทึกได้"},
        {"922337203685477", DataType::Currency, 8, 2, nullptr},
        {"922337203685478", DataType::Currency, 8, 2, "มากเกินกว่าที่บันทึกได้"},
        {"1234567.5", DataType::Text, 10, 2, nullptr},  // "1234567.50"
        {"12345678.5", DataType::Text, 10, 2, "ยาวเกินกว่าที่บันทึกได้"},
        {"-1234567.5", DataType::Text, 10, 2, "ยาวเกินกว่าที่บันทึกได้"},
        {"99999999999999999999", DataType::Memo, 0, 2, "15 หลัก"},
        {"99999999999999999999", DataType::Date, 8, 2, nullptr},  // not a number column: not ours to say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " type " << static_cast<int>(c.type) << " decimals "
                                        << c.decimals);
        const auto refused =
            RefusedStoredNumber(QStringLiteral("จำนวน"), QString::fromUtf8(c.typed), c.type, c.size, c.decimals);
        ASSERT_EQ(refused.has_value(), c.refused != nullptr) << refused.value_or(QString()).toStdString();
        if (!refused) continue;
        EXPECT_TRUE(refused->startsWith(QStringLiteral("จำนวน \"%1\": ").arg(QString::fromUtf8(c.typed))))
            << refused->toStdString();
        EXPECT_TRUE(refused->contains(QString::fromUtf8(c.refused))) << refused->toStdString();
    }
    // Past a double: a number of four hundred digits is no value the column can take.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_TRUE(RefusedStoredNumber(QStringLiteral("จำนวน"), huge, DataType::Double, 8, 2).has_value());
    EXPECT_FALSE(HeldByNumberTexts(huge));
}

TEST(TypedNumbers, WhatTheNumberTextsWriteBack) {
    for (const char* held : {"", "abc", "1234.5", "999999999999999", "1,234,567,890,123.45", "0.000000000000000001",
                             "100000000000000000000"})
        EXPECT_TRUE(HeldByNumberTexts(QString::fromUtf8(held))) << held;
    for (const char* lost : {"99999999999999999999", "1234567890123456", "12345678901234.56"})
        EXPECT_FALSE(HeldByNumberTexts(QString::fromUtf8(lost))) << lost;
}
