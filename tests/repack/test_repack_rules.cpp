// The screen's calculations and conversions, as tables, without a window or a database.
#include "repack/repack_rules.h"

#include <gtest/gtest.h>

using namespace vw::repack;

namespace {
// The tables below hold UTF-8 literals, Thai captions among them, as plain const char*, so a row
// can also carry nullptr where there is no result. Such a row must be tested before it comes here,
// as the packs test does, or the missing result would turn into an empty string.
QString q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Entering and leaving a box are checked separately from the same typed text. Halves go away from
// zero, so 1234.5 gives 1235 and -2.5 gives -3. 2.496 gives 3 and not 2, because it is rounded to
// 2.50 first and then to a whole number. Text without a number is treated differently on the two
// sides: entering turns it into 0, leaving empties the box.
TEST(RepackNumbers, BoxesRewrittenOnEnterAndLeave) {
    struct Case {
        const char* typed;
        const char* entered;
        const char* left;
    } cases[] = {
        {"", "0", ""},          {"1234.5", "1235", "1,235"}, {"1,235", "1235", "1,235"}, {"2.496", "3", "3"},
        {"abc", "0", ""},       {"12.5", "13", "13"},        {"-2.5", "-3", "-3"},       {"1234", "1234", "1,234"},
        {" 7 ", "7", "7"},
        // Past the fifteen digits the number texts keep: left as typed, never rewritten as 1e20.
        {"99999999999999999999", "99999999999999999999", "99999999999999999999"},
    };
    // NumberOnLeave gets the typed text and not the result of NumberOnEnter, so a change in one
    // function cannot hide behind the other.
    for (const Case& c : cases) {
        EXPECT_EQ(NumberOnEnter(q(c.typed)), q(c.entered)) << c.typed;
        EXPECT_EQ(NumberOnLeave(q(c.typed)), q(c.left)) << c.typed;
    }
    // The arguments are box indexes. Boxes 9 and 10 count as number boxes here but are missing
    // from the grouped list below, so the two predicates must not be merged into one.
    for (int i : {2, 3, 5, 6, 9, 10}) EXPECT_TRUE(IsNumberBox(i)) << i;
    for (int i : {0, 1, 4, 7, 8, 11, 16, 17}) EXPECT_FALSE(IsNumberBox(i)) << i;
    for (int i : {2, 3, 5, 6}) EXPECT_TRUE(IsGroupedOnLeave(i)) << i;
    for (int i : {9, 10, 0, 4}) EXPECT_FALSE(IsGroupedOnLeave(i)) << i;
}

// The result is quantity times count divided by split, rounded half up to a whole number and
// written without separators: 5 x 1 / 2 = 2.5 gives 3. Each input is first rounded to two
// decimals, which is why 2.496 with count 1 and split 1 reaches 3. The split of 0.4 is refused as
// 0, so there is no division by it.
TEST(RepackNumbers, PacksObtained) {
    struct Case {
        const char *quantity, *count, *split;
        const char* packs;  // nullptr: not computed
    } cases[] = {
        {"10", "12.5", "3", "42"},     // the count keeps two decimals: 41.67 rounds up
        {"10", "13", "3", "43"},       // after the count box was entered and rounded
        {"5", "1", "2", "3"},          // 2.5 goes up
        {"3", "1", "8", "0"},          // 0.375
        {"1,000", "1", "3", "333"},    // separators understood
        {"2.496", "1", "1", "3"},      // rounded to 2.50 first, then to 3
        {"1234", "1", "1", "1234"},    // plain digits, no separator
        {"10", "1", "", nullptr},      // empty split
        {"10", "1", "0", nullptr},     // zero split
        {"10", "1", "0.4", nullptr},   // a split that rounds to 0
        {"abc", "1", "1", nullptr},    // no quantity
        {"10", "", "1", nullptr},      // no count
        {"-10", "1", "1", nullptr},    // not above 0
    };
    // A result of 0 and no result are different answers: 3 x 1 / 8 = 0.375 gives the text 0, while
    // a missing or non-positive input gives an empty optional. Mapping the latter to the word none
    // keeps the two apart in the comparison.
    for (const Case& c : cases) {
        const auto packs = PacksObtained(q(c.quantity), q(c.count), q(c.split));
        const QString want = c.packs ? q(c.packs) : QStringLiteral("none");
        EXPECT_EQ(packs.value_or(QStringLiteral("none")), want) << c.quantity << " " << c.count << " " << c.split;
    }
}

// Box 0 holds the manufacture date, 1 the packing date and 2 the expiry. The first setting picks
// which of the first two triggers the calculation, and the other two are the days to add for each.
// Years are in the Buddhist era, 543 ahead of the Gregorian: 05/01/2561 is 5 January 2018, and 730
// days later is 5 January 2020, written 05/01/2563. Typed days win over the settings, but an
// empty, blank or 0 entry falls back to them.
TEST(RepackExpiry, FromTheTriggerDateAndTheDays) {
    const ExpirySettings fromProduce{0, 730, 180};
    const ExpirySettings fromPack{1, 730, 180};
    struct Case {
        const char* what;
        ExpirySettings settings;
        int box;
        const char* date;
        const char* days;
        ExpiryOutcome::Kind kind;
        const char* expiry;
        const char* says = "";  // what the message holds, for NoSuchDate and Failed
    } cases[] = {
        {"drug's own days", fromProduce, 0, "05/01/2561", "730", ExpiryOutcome::Expiry, "05/01/2563"},
        {"settings' days when none typed", fromProduce, 0, "05/01/2561", "", ExpiryOutcome::Expiry, "05/01/2563"},
        {"settings' days for a blank", fromProduce, 0, "05/01/2561", " ", ExpiryOutcome::Expiry, "05/01/2563"},
        {"settings' pack days", fromPack, 1, "01/01/2561", "0", ExpiryOutcome::Expiry, "30/06/2561"},
        {"packing date ignored from manufacture", fromProduce, 1, "05/01/2561", "730", ExpiryOutcome::Nothing, ""},
        {"manufacture date ignored from packing", fromPack, 0, "05/01/2561", "730", ExpiryOutcome::Nothing, ""},
        {"expiry box never acts", fromProduce, 2, "05/01/2561", "730", ExpiryOutcome::Nothing, ""},
        {"leap day valid in 2563 (2020)", fromProduce, 0, "29/02/2563", "365", ExpiryOutcome::Expiry, "28/02/2564"},
        {"across a leap day", fromProduce, 0, "28/02/2563", "2", ExpiryOutcome::Expiry, "01/03/2563"},
        {"negative days are refused, never an expiry before the date", fromProduce, 0, "05/01/2561", "-5",
         ExpiryOutcome::Failed, "", "หมดอายุ (วัน) \"-5\": จำนวนวันต้องไม่ติดลบ"},
        {"negative settings' days too", ExpirySettings{0, -30, 180}, 0, "05/01/2561", "", ExpiryOutcome::Failed, "",
         "จำนวนวันหมดอายุนับจากวันผลิต ในการตั้งค่า \"-30\""},
        {"grouped days are read whole", fromProduce, 0, "05/01/2561", "1,095", ExpiryOutcome::Expiry, "04/01/2564"},
        {"a fraction of a day is dropped", fromProduce, 0, "05/01/2561", "2.7", ExpiryOutcome::Expiry, "07/01/2561"},
        // Days that are no number are said, never counted as 0 (the settings' days) or as 12.
        {"letters for days", fromProduce, 0, "05/01/2561", "abc", ExpiryOutcome::Failed, "",
         "หมดอายุ (วัน) \"abc\": ไม่ใช่ตัวเลข"},
        {"digits mixed with letters", fromPack, 1, "05/01/2561", "12abc", ExpiryOutcome::Failed, "", "\"12abc\""},
        {"settings' days that are no number", ExpirySettings{1, 730, QStringLiteral("1O")}, 1, "05/01/2561", "",
         ExpiryOutcome::Failed, "", "จำนวนวันหมดอายุนับจากวันแบ่งบรรจุ ในการตั้งค่า \"1O\": ไม่ใช่ตัวเลข"},
        {"empty date", fromProduce, 0, "__/__/____", "730", ExpiryOutcome::NeedDate, ""},
        // A date that does not exist, or is typed in part, says so in whichever box it stands.
        {"year missing", fromProduce, 0, "05/01/____", "730", ExpiryOutcome::NoSuchDate, "", "05/01/____"},
        {"no such day: never from 30/12/1899", fromProduce, 0, "31/02/2563", "730", ExpiryOutcome::NoSuchDate, "",
         "31/02/2563"},
        {"29 February of a common year", fromPack, 1, "29/02/2566", "", ExpiryOutcome::NoSuchDate, "", "29/02/2566"},
        {"day left blank", fromProduce, 0, "__/01/2561", "730", ExpiryOutcome::NoSuchDate, ""},
        {"day and month left blank", fromPack, 1, "__/__/2561", "", ExpiryOutcome::NoSuchDate, ""},
        {"month 13", fromProduce, 0, "05/13/2561", "730", ExpiryOutcome::NoSuchDate, ""},
        {"year typed in part", fromProduce, 0, "05/01/256_", "730", ExpiryOutcome::NoSuchDate, ""},
        {"in the box that is no trigger", fromProduce, 1, "31/02/2567", "", ExpiryOutcome::NoSuchDate, ""},
        {"in the expiry box", fromProduce, 2, "31/02/2567", "", ExpiryOutcome::NoSuchDate, ""},
        {"no settings row", ExpirySettings{}, 0, "05/01/2561", "730", ExpiryOutcome::Nothing, ""},
        {"autocal of another value", ExpirySettings{2, 730, 180}, 0, "05/01/2561", "730", ExpiryOutcome::Nothing, ""},
        {"settings without days", ExpirySettings{0, QVariant(), QVariant()}, 0, "05/01/2561", "",
         ExpiryOutcome::Failed, ""},
        {"days past 9999", fromProduce, 0, "05/01/2561", "3000000", ExpiryOutcome::Failed, "", "มากเกินไป"},
    };
    // The rows also fix the order of the checks. A date that does not exist is reported before the
    // trigger is looked at, so 31/02/2567 gives NoSuchDate even in box 1 or 2, while a good date
    // in those boxes gives Nothing when they are not the trigger.
    for (const Case& c : cases) {
        const ExpiryOutcome out = ComputeExpiry(c.box, q(c.date), q(c.days), c.settings);
        EXPECT_EQ(out.kind, c.kind) << c.what;
        EXPECT_EQ(out.text, q(c.expiry)) << c.what;
        // A failure with an empty text would leave the user without a reason, so the text is
        // required even for rows that don't say what it holds, such as the settings without days.
        if (out.kind == ExpiryOutcome::Failed) {
            EXPECT_FALSE(out.failure.isEmpty()) << c.what;
        }
        // The message the save gives for the same date.
        if (out.kind == ExpiryOutcome::NoSuchDate) {
            // If RefusedDateText accepted a date that ComputeExpiry refuses, the expected text
            // would be empty and the row would fail. This keeps the check on leaving a box and the
            // check on saving in step.
            EXPECT_EQ(out.failure, RefusedDateText(q(c.date)).value_or(QString())) << c.what;
        }
        // A row without a says value passes here whatever the message is, since every string
        // contains the empty string.
        EXPECT_TRUE(out.failure.contains(q(c.says))) << c.what << ": " << out.failure.toStdString();
    }
}

// ExpiryText takes a Gregorian date and adds 543 to the year only when writing. With 0 days a leap
// day stays as it is: 29 February 2020 becomes 29/02/2563, and no such day is looked for in the
// Gregorian year 2563.
TEST(RepackExpiry, TheYearIsWrittenBackInTheBuddhistEra) {
    EXPECT_EQ(ExpiryText(QDate(2018, 1, 5), 730), QStringLiteral("05/01/2563"));
    EXPECT_EQ(ExpiryText(QDate(2020, 2, 29), 0), QStringLiteral("29/02/2563"));
    // LeadingNumber passes over a leading space, reads digits and stops at the first other
    // character. A text whose digits come after mask underscores therefore gives 0 and not 105, so
    // 0 can mean that no number was found.
    EXPECT_EQ(LeadingNumber(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("2561____")), 2561);
    EXPECT_EQ(LeadingNumber(QStringLiteral("____0105")), 0);
}

// Showing and storing are not exact inverses. A null number is shown as an empty box, but an empty
// number box is stored as 0. An empty text box is stored as one space, and a null text is also
// shown as one space. An empty date keeps its eight underscores in the column, where the slashes
// of the mask are dropped.
TEST(RepackColumns, ShownAndStoredForms) {
    struct Case {
        ColumnKind kind;
        QVariant stored;
        const char* shown;
    } shown[] = {
        {ColumnKind::Number, 1250, "1,250.00"},        {ColumnKind::Number, QStringLiteral("12.5"), "12.50"},
        {ColumnKind::Number, QVariant(), ""},          {ColumnKind::Number, QStringLiteral("x"), ""},
        {ColumnKind::Date, QStringLiteral("25610105"), "05/01/2561"},
        {ColumnKind::Date, QStringLiteral(" "), "__/__/____"},
        {ColumnKind::Date, QStringLiteral("________"), "__/__/____"},
        {ColumnKind::Text, QVariant(), " "},           {ColumnKind::Text, QStringLiteral(""), " "},
        {ColumnKind::Text, QStringLiteral("ab "), "ab "}, {ColumnKind::Id, 42, "42"},
        {ColumnKind::Id, QVariant(), "0"},             {ColumnKind::Raw, QStringLiteral(" A1"), " A1"},
    };
    // The kinds differ on null: Number shows nothing, Text a space and Id a 0. A number is shown
    // with grouping and two decimals whether the column gives it as an integer or as text.
    for (const Case& c : shown) EXPECT_EQ(ShownText(c.kind, c.stored), q(c.shown)) << c.shown;
    // Null cannot be shown in a raw or date box: the step fails and the box keeps its text.
    EXPECT_THROW(ShownText(ColumnKind::Raw, QVariant()), std::exception);
    // A blank or underscore date is an ordinary empty date and is shown as the mask; null alone
    // throws. Code that fills boxes must be ready for the exception.
    EXPECT_THROW(ShownText(ColumnKind::Date, QVariant()), std::exception);

    // Dates change their order on the way to the column, from 05/01/2561 to 25610105, so that
    // sorting the texts sorts the dates. Numbers are stored as text with a point and no
    // separators.
    struct Store {
        ColumnKind kind;
        const char* box;
        QVariant stored;
    } stored[] = {
        {ColumnKind::Number, "1,250", QStringLiteral("1250.00")}, {ColumnKind::Number, "", QStringLiteral("0")},
        {ColumnKind::Number, "abc", QStringLiteral("0")},         {ColumnKind::Date, "05/01/2561", QStringLiteral("25610105")},
        {ColumnKind::Date, "__/__/____", QStringLiteral("________")}, {ColumnKind::Text, "", QStringLiteral(" ")},
        {ColumnKind::Text, "lot 7", QStringLiteral("lot 7")},     {ColumnKind::Raw, "  ", QStringLiteral("  ")},
    };
    for (const Store& s : stored) EXPECT_EQ(StoredValue(s.kind, q(s.box)), s.stored) << s.box;
    // The Id kind gives an invalid variant even for a well-formed number, so what stands in that
    // box never becomes a value to store.
    EXPECT_FALSE(StoredValue(ColumnKind::Id, QStringLiteral("5")).isValid());
    // Hours, minutes and seconds are padded to two digits each, which keeps the text at six
    // characters: 7:05:09 becomes 070509.
    EXPECT_EQ(CreationTimeText(QTime(7, 5, 9)), QStringLiteral("070509"));
    EXPECT_EQ(CreationTimeText(QTime(23, 59, 0)), QStringLiteral("235900"));
}

// The map goes from box name to the text the box is reset to. Text(7) and Text(17) must be absent,
// not present with an empty text, because an entry with an empty text would wipe the box.
TEST(RepackColumns, ClearingLeavesTheTimeAndTheId) {
    const EntryValues v = ClearedValues();
    EXPECT_EQ(v.count(QStringLiteral("Text(7)")), 0u);
    EXPECT_EQ(v.count(QStringLiteral("Text(17)")), 0u);
    // A date box is reset to its empty mask and not to an empty string. Here at() throws if the
    // name is missing, so a box dropped from the map fails the test.
    EXPECT_EQ(v.at(QStringLiteral("Ed(1)")), QStringLiteral("__/__/____"));
    EXPECT_EQ(v.at(QStringLiteral("Combo(9)")), QString());
    EXPECT_EQ(v.at(QStringLiteral("Text(16)")), QString());
}

// Labels, boxes and slots have separate numberings: label 3 belongs to Text(5) and label 5 to
// Text(6). A caption of spaces, an empty one and null all count as blank, which empties the label
// and switches its box off. A caption that isn't blank is kept as stored, with its leading space.
TEST(RepackCaptions, BlankCaptionsSwitchTheirBoxesOff) {
    std::map<int, QVariant> row = {{0, QStringLiteral("รหัส")},      {1, QStringLiteral(" ชื่อ")}, {2, QStringLiteral("   ")},
                                   {3, QStringLiteral("แบ่ง")},      {4, QString()},              {5, QStringLiteral("ได้")},
                                   {6, QVariant()},                  {7, QStringLiteral("บรรจุ")}, {8, QStringLiteral("หมด")},
                                   {9, QStringLiteral("n1")},        {10, QStringLiteral("n2")},  {15, QStringLiteral("หน่วย")},
                                   {19, QStringLiteral(" ")},        {20, QStringLiteral("n4")}};
    // PlanCaptions reads the captions through a callback from slot number to value. Slots that the
    // row doesn't hold answer null, as an unset column would.
    const CaptionPlan plan = PlanCaptions([&](int s) { return row.count(s) ? row[s] : QVariant(); });
    // Building a map drops repeated labels without a word, so the size is asserted on the original
    // list below. Together with the lookup of fifteen different labels, that shows there are no
    // duplicates and no extra entries.
    std::map<int, CaptionPlan::Box> byLabel;
    for (const auto& b : plan.boxes) byLabel[b.label] = b;
    struct Want {
        int label;
        const char* box;
        const char* caption;
        bool enabled;
    } want[] = {
        {0, "Text(0)", "รหัส", true},  {1, "Text(1)", " ชื่อ", true}, {2, "Text(2)", "", false},
        {3, "Text(5)", "แบ่ง", true},  {4, "Text(4)", "", false},   {5, "Text(6)", "ได้", true},
        {6, "Ed(0)", "", false},       {7, "Ed(1)", "บรรจุ", true},  {8, "Ed(2)", "หมด", true},
        {9, "Text(11)", "n1", true},   {10, "Text(12)", "n2", true}, {13, "", "", false},
        {14, "", "n4", true},          {15, "", "", false},          {16, "", "", false},
    };
    ASSERT_EQ(plan.boxes.size(), std::size(want));
    for (const Want& w : want) {
        // The assert must come before the lookups by operator[], which would insert a default
        // entry for a missing label and compare against that.
        ASSERT_EQ(byLabel.count(w.label), 1u) << w.label;
        EXPECT_EQ(byLabel[w.label].box, q(w.box)) << w.label;
        EXPECT_EQ(byLabel[w.label].caption, q(w.caption)) << w.label;
        // Labels 13 to 16 carry a caption but no box, so their enabled flag has nothing to act on
        // and is left unchecked.
        if (!byLabel[w.label].box.isEmpty()) {
            EXPECT_EQ(byLabel[w.label].enabled, w.enabled) << w.label;
        }
    }
    // Headers take the caption with no blank test; column 3 is never touched.
    std::map<int, QString> headers(plan.headers.begin(), plan.headers.end());
    // The three spaces of slot 2 reach column 2 unchanged, although the label for the same slot is
    // emptied. Null and empty captions become a single space. Column numbers are not slot numbers
    // either: column 5 shows slot 3 and column 9 shows slot 15.
    EXPECT_EQ(headers.size(), 9u);
    EXPECT_EQ(headers.count(3), 0u);
    EXPECT_EQ(headers[2], QStringLiteral("   "));
    EXPECT_EQ(headers[4], QStringLiteral(" "));
    EXPECT_EQ(headers[6], QStringLiteral(" "));
    EXPECT_EQ(headers[5], QStringLiteral("แบ่ง"));
    EXPECT_EQ(headers[9], QStringLiteral("หน่วย"));
    EXPECT_EQ(headers[1], QStringLiteral(" ชื่อ"));
}
