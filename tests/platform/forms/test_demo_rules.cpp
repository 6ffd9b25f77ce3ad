#include "demo_rules.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

// The demo screen's rules as tables, without its window: the form test covers the wiring.

TEST(DemoRules, QuantityTexts) {
    const struct {
        const char* typed;
        const char* plain;
        const char* grouped;
    } cases[] = {
        {"1234", "1234", "1,234"},
        {"1,234.5", "1235", "1,235"},
        {"2.495", "3", "3"},  // hundredths first
        {"0", "0", "0"},
        {"abc", "0", ""},
        {"", "0", ""},
        {"-12.4", "-12", "-12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(demo::WholePlain(QString::fromLatin1(c.typed)), QString::fromLatin1(c.plain)) << c.typed;
        EXPECT_EQ(demo::WholeGrouped(QString::fromLatin1(c.typed)), QString::fromLatin1(c.grouped)) << c.typed;
    }
}

TEST(DemoRules, SplitPacks) {
    const struct {
        const char *quantity, *content, *size;
        const char* packs;  // nullptr: no packs worked out
    } cases[] = {
        {"1,235", "13", "3", "5352"},  // 5351.67, rounded
        {"10", "1", "4", "3"},         // 2.5: halves away from zero
        {"10", "0.5", "1", "5"},      {"0", "13", "3", nullptr},  {"10", "", "3", nullptr},
        {"10", "13", "0", nullptr},   {"-5", "13", "3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.content + " / " + c.size);
        const auto packs = demo::SplitPacks(QString::fromLatin1(c.quantity), QString::fromLatin1(c.content),
                                            QString::fromLatin1(c.size));
        ASSERT_EQ(packs.has_value(), c.packs != nullptr);
        if (packs) {
            EXPECT_EQ(*packs, QString::fromLatin1(c.packs));
        }
    }
}

TEST(DemoRules, ExpiryTwoYearsOn) {
    EXPECT_EQ(demo::ExpiryFrom(QStringLiteral("05/01/2561")), QStringLiteral("05/01/2563"));
    // Across 29 February: 730 days fall a day short of two years.
    EXPECT_EQ(demo::ExpiryFrom(QStringLiteral("01/03/2562")), QStringLiteral("28/02/2564"));
    EXPECT_EQ(vwtest::errorOf([] { demo::ExpiryFrom(QStringLiteral("31/02/2561")); }), vw::err::InvalidArgument);
}
