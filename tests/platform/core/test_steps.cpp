#include "platform/core/steps.h"

#include <gtest/gtest.h>

using namespace vw;

TEST(StepRule, AFailingStepIsShownAndTheNextRuns) {
    RecordingSink sink;
    ScopedMessageSink scope(sink);
    std::vector<int> ran;
    const int failed = runSteps({
        [&] { ran.push_back(1); },
        [&] { raise(3021, QStringLiteral("ไม่มีรายการที่เลือก")); },
        [&] { throw std::runtime_error("plain failure"); },
        [&] { ran.push_back(4); },
    });
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(sink.count(), 2);
    EXPECT_EQ(sink.entries()[0].text, QStringLiteral("ไม่มีรายการที่เลือก"));
    EXPECT_EQ(sink.entries()[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(sink.entries()[0].title.isEmpty());
    // A library's own exception reads in Thai, its text kept as the detail.
    EXPECT_TRUE(sink.entries()[1].text.contains(QStringLiteral("(plain failure)"))) << qPrintable(sink.entries()[1].text);
    EXPECT_TRUE(sink.entries()[1].text.endsWith(QStringLiteral(" [ข้อผิดพลาด 51]"))) << qPrintable(sink.entries()[1].text);
}

TEST(StepRule, AFailingConditionCountsAsMet) {
    RecordingSink sink;
    ScopedMessageSink scope(sink);
    EXPECT_TRUE(stepTest([]() -> bool { raiseInvalidUseOfNull(); }));
    EXPECT_FALSE(stepTest([] { return false; }));
    EXPECT_EQ(sink.texts(), QStringList{runtimeDescription(err::InvalidUseOfNull)});
}

TEST(StepRule, AFailingValueStepGivesTheFallback) {
    RecordingSink sink;
    ScopedMessageSink scope(sink);
    EXPECT_EQ(stepValue([]() -> int { raiseOverflow(); }, -7), -7);
    EXPECT_EQ(stepValue([] { return 3; }, -7), 3);
    EXPECT_EQ(sink.count(), 1);
}

TEST(StepRule, TryRunHandsTheFailureBack) {
    RecordingSink sink;
    ScopedMessageSink scope(sink);
    auto e = tryRun([] { raise(53, QStringLiteral("File not found")); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number(), 53);
    EXPECT_FALSE(tryRun([] {}).has_value());
    EXPECT_EQ(sink.count(), 0);
}

TEST(RecordingSink, AnswersFromTheScriptAndCautiouslyWithout) {
    RecordingSink sink;
    sink.script({MsgAnswer::Yes});
    EXPECT_EQ(sink.message(QStringLiteral("ok box"), MsgButtons::Ok, MsgIcon::None, {}), MsgAnswer::Ok);
    EXPECT_EQ(sink.message(QStringLiteral("q1"), MsgButtons::YesNo, MsgIcon::None, {}), MsgAnswer::Yes);
    EXPECT_EQ(sink.message(QStringLiteral("q2"), MsgButtons::YesNo, MsgIcon::None, {}), MsgAnswer::No);
    EXPECT_EQ(sink.message(QStringLiteral("q3"), MsgButtons::OkCancel, MsgIcon::None, {}), MsgAnswer::Cancel);
    sink.scriptFile(QStringLiteral("/tmp/x.dbf"));
    EXPECT_EQ(sink.fileDialog({}), QStringLiteral("/tmp/x.dbf"));
    EXPECT_EQ(sink.fileDialog({}), QString());
    EXPECT_EQ(sink.texts(), (QStringList{"ok box", "q1", "q2", "q3"}));
}
