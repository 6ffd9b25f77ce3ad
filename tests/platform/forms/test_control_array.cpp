#include "forms_fixture.h"
#include "platform/core/steps.h"
#include "platform/forms/control_array.h"

#include <QLabel>
#include <QLineEdit>

using namespace vw;
using namespace vw::forms;

TEST(ControlArray, MembersCarryTheFamilyNameAndIndexAsObjectName) {
    QWidget form;
    ControlArray<QLineEdit> Text(QStringLiteral("Text"));
    ControlArray<QLabel> Label1(QStringLiteral("Label1"));
    for (int i : {0, 1, 2, 11, 17}) Text.create(i, &form);
    Label1.create(3, &form, QStringLiteral("จำนวน"));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text(0)")), Text(0));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text(17)")), Text(17));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1(3)"))->text(), QStringLiteral("จำนวน"));
    EXPECT_EQ(Text.indexes(), (std::vector<int>{0, 1, 2, 11, 17}));
    EXPECT_EQ(Text.indexOf(Text(11)), 11);
    EXPECT_EQ(Text.lowerBound(), 0);
    EXPECT_EQ(Text.upperBound(), 17);
    EXPECT_TRUE(Text.exists(2));
    EXPECT_FALSE(Text.exists(3));
    EXPECT_EQ(named(new QWidget(&form), QStringLiteral("CountPrint"))->objectName(), QStringLiteral("CountPrint"));
}

TEST(ControlArray, AnIndexWithoutAMemberIsAReportedErrorNeverACrash) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    QWidget form;
    ControlArray<QLineEdit> Text(QStringLiteral("Text"));
    Text.create(0, &form);
    EXPECT_EQ(formstest::errorOf([&] { Text(3); }), err::ControlArrayElement);
    // Through the step rule the next step runs.
    int ran = runSteps({[&] { Text(3)->setText(QStringLiteral("x")); }, [&] { Text(0)->setText(QStringLiteral("y")); }});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(sink.texts(), QStringList{vw::runtimeDescription(vw::err::ControlArrayElement, QStringLiteral("3"))});
    EXPECT_EQ(Text(0)->text(), QStringLiteral("y"));
    // A member that was deleted is gone from the family.
    delete Text(0);
    EXPECT_FALSE(Text.exists(0));
    EXPECT_EQ(formstest::errorOf([&] { Text(0); }), err::ControlArrayElement);
}

TEST(ControlArray, FamilyHandlersGetTheIndexAlsoForMembersAddedLater) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    QWidget form;
    ControlArray<QLineEdit> Text(QStringLiteral("Text"));
    Text.create(0, &form);
    std::vector<int> changed;
    Text.onChange([&](int i) {
        changed.push_back(i);
        if (i == 5) Text(99);  // a failing handler is reported, nothing else happens
    });
    Text.create(5, &form);
    Text(5)->setText(QStringLiteral("a"));
    Text(0)->setText(QStringLiteral("b"));
    EXPECT_EQ(changed, (std::vector<int>{5, 0}));
    EXPECT_EQ(sink.texts(), QStringList{vw::runtimeDescription(vw::err::ControlArrayElement, QStringLiteral("99"))});
}
