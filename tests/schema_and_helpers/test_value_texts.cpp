#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/db/jet_errors.h"
#include "schema_and_helpers/value_texts.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace Vantrel_Module;

TEST(ValueTexts, NullToBlank) {
    EXPECT_EQ(NullToBlank(QVariant()), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(NullToBlank(QStringLiteral("")), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(NullToBlank(QStringLiteral(" ")), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(NullToBlank(QStringLiteral("   ")), QVariant(QStringLiteral("   ")));
    EXPECT_EQ(NullToBlank(QStringLiteral("0")), QVariant(QStringLiteral("0")));
    EXPECT_EQ(NullToBlank(QStringLiteral("abc")), QVariant(QStringLiteral("abc")));
    const QVariant zero = NullToBlank(0);
    EXPECT_EQ(zero.typeId(), QMetaType::Int);
    EXPECT_EQ(zero.toInt(), 0);
}

TEST(ValueTexts, FormatNumberText) {
    struct Case {
        QVariant value;
        qint16 decimals;
        const char* plain;
        const char* grouped;
    } cases[] = {
        {QVariant(), 2, "0", ""},
        {QStringLiteral(""), 2, "0", ""},
        {QStringLiteral(" "), 0, "0", ""},
        {QStringLiteral("abc"), 1, "0", ""},
        {1234.5, 2, "1234.50", "1,234.50"},
        {1234.5, 0, "1235", "1,235"},
        {0, 2, "0.00", "0.00"},
        {QStringLiteral("1,234.50"), 2, "1234.50", "1,234.50"},
        {QStringLiteral(" 12 "), 2, "12.00", "12.00"},
        {7, 0, "7", "7"},
        {0.5, 0, "1", "1"},
        {-1234.567, 2, "-1234.57", "-1,234.57"},
        {1000000, 0, "1000000", "1,000,000"},
        // Halves go away from zero, where printf would go to even.
        {2.5, 0, "3", "3"},
        {0.125, 2, "0.13", "0.13"},
        {-2.5, 0, "-3", "-3"},
        {1.005, 2, "1.01", "1.01"},
        // Rounded to hundredths first, then to the decimals asked.
        {2.496, 0, "3", "3"},
        {2.449, 1, "2.5", "2.5"},
        {2.494, 0, "2", "2"},
        {12.6, 0, "13", "13"},
        {-0.001, 2, "0.00", "0.00"},
        {99.995, 2, "100.00", "100.00"},
        {QStringLiteral("-3"), 1, "-3.0", "-3.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " / " + std::to_string(c.decimals));
        EXPECT_EQ(FormatNumberText(c.value, c.decimals, 0), QString::fromLatin1(c.plain));
        EXPECT_EQ(FormatNumberText(c.value, c.decimals, 1), QString::fromLatin1(c.grouped));
    }
    // Decimals other than 0 to 2 give the empty text for a number only.
    EXPECT_EQ(FormatNumberText(5, 3, 0), QString());
    EXPECT_EQ(FormatNumberText(5, 3, 1), QString());
    EXPECT_EQ(FormatNumberText(QStringLiteral("x"), 3, 0), QStringLiteral("0"));
    // A plain text made here comes back unchanged.
    for (const char* t : {"1234.50", "0.00", "-12.35", "7"})
        EXPECT_EQ(FormatNumberText(QString::fromLatin1(t), QString::fromLatin1(t).contains(u'.') ? 2 : 0, 0),
                  QString::fromLatin1(t));
}

TEST(ValueTexts, AFieldWithoutACurrentRowIsShown) {
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope(sink);
    vwtest::TempFolder folder;
    auto db = vw::db::createDatabase(folder.file(QStringLiteral("t.mdb")));
    db.execute(QStringLiteral("CREATE TABLE t (a VARCHAR(10))"));
    auto rs = db.openRecordset(QStringLiteral("t"));
    EXPECT_EQ(NullToBlank(rs.field(QStringLiteral("a"))), QVariant(QStringLiteral(" ")));
    EXPECT_EQ(FormatNumberText(rs.field(QStringLiteral("a")), 0, 0), QString());
    EXPECT_EQ(sink.texts(), (QStringList{vw::db::jetDescription(vw::db::jet::NoCurrentRecord),
                                         vw::db::jetDescription(vw::db::jet::NoCurrentRecord)}));
}
