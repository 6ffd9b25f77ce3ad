#include "platform/forms/number_format.h"

#include <gtest/gtest.h>

using namespace vw::forms;

TEST(NumberFormat, StandardGroupsThousandsWithTwoDecimals) {
    struct Case {
        QVariant in;
        const char* out;
    } cases[] = {
        {1234.5, "1,234.50"},
        {QStringLiteral("1250"), "1,250.00"},       // number texts as the tables hold them
        {QStringLiteral("1,000.00"), "1,000.00"},
        {0, "0.00"},
        {-1234567.891, "-1,234,567.89"},
        {2.675, "2.68"},                           // the decimal value, not its binary tail
        {0.005, "0.01"},
        {999.995, "1,000.00"},
        {-0.001, "0.00"},
        {QVariant(), ""},                          // Null shows empty
        {QStringLiteral(" "), " "},                // a blank is not a number
        {QStringLiteral("abc"), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatStandard(c.in), QString::fromUtf8(c.out)) << c.in.toString().toStdString();
}

TEST(NumberFormat, PlainTextShowsValuesAsTheyStand) {
    EXPECT_EQ(plainText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(plainText(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(plainText(true), QStringLiteral("True"));
    EXPECT_EQ(plainText(QVariant()), QString());
    EXPECT_EQ(plainText(QStringLiteral("เม็ด")), QStringLiteral("เม็ด"));
    EXPECT_EQ(formatValue(12.5, QStringLiteral("Standard")), QStringLiteral("12.50"));
    EXPECT_EQ(formatValue(12.5, QString()), QStringLiteral("12.5"));
}
