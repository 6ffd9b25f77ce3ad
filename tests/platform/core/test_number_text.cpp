#include "platform/core/number_text.h"

#include <gtest/gtest.h>

using vw::parseNumberText;

TEST(NumberText, ReadsTheNumbersScreensType) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},           {" 12 ", 12},        {"-3.5", -3.5},      {"+4", 4},
        {"1,234.50", 1234.5}, {"1,000,000", 1e6},  {"0.125", 0.125},    {".5", 0.5},
        {"", std::nullopt},   {" ", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
        {"1,", std::nullopt}, {",1", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt},
        {"1e5", std::nullopt}, {"\xe0\xb9\x91", std::nullopt},  // a Thai digit is no number here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = parseNumberText(QString::fromUtf8(c.text));
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
    }
}

TEST(NumberText, RoundsHalfToEven) {
    EXPECT_EQ(vw::roundHalfEven(1.5), 2);
    EXPECT_EQ(vw::roundHalfEven(2.5), 2);
    EXPECT_EQ(vw::roundHalfEven(0.5), 0);
    EXPECT_EQ(vw::roundHalfEven(-1.5), -2);
    EXPECT_EQ(vw::roundHalfEven(2.6), 3);
}
