#include "forms_fixture.h"
#include "platform/forms/toolbar.h"

#include <QGroupBox>
#include <QToolButton>

using namespace vw;
using namespace vw::forms;

namespace {

// The six buttons of the repack screen.
struct RepackToolbar {
    RepackToolbar() {
        for (Picture p : {Picture::Add, Picture::Delete, Picture::Save, Picture::Cancel, Picture::Exit, Picture::Print})
            images.add(p);
        bar = new NumberedToolbar(&form);
        bar->setImageList(&images);
        const QString tips[] = {QStringLiteral("เพิ่มข้อมูล Vantrel ยาใหม่"), QStringLiteral("ลบข้อมูล Vantrel ยา"),
                                QStringLiteral("บันทึกข้อมูล Vantrel ยา"), QStringLiteral("ยกเลิกการบันทึกข้อมูล Vantrel ยา"),
                                QStringLiteral("ออก"), QStringLiteral("พิมพ์สติกเกอร์ Vantrel ยา")};
        for (int i = 0; i < 6; ++i) bar->addButton(i + 1, tips[i]);
        frame = new QGroupBox(&form);
        frame->setObjectName(QStringLiteral("datavantrel"));
    }
    QWidget form;
    ImageList images;
    NumberedToolbar* bar;
    QGroupBox* frame;
};

}  // namespace

TEST(NumberedToolbar, ButtonsByIndexWithToolTipsAndClicksByIndex) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    RepackToolbar t;
    EXPECT_EQ(t.bar->objectName(), QStringLiteral("Toolbar"));
    EXPECT_EQ(t.bar->buttonCount(), 6);
    EXPECT_EQ(t.bar->toolTipOf(5), QStringLiteral("ออก"));
    EXPECT_EQ(t.bar->findChild<QToolButton*>(QStringLiteral("Buttons(3)")), t.bar->buttonWidget(3));
    EXPECT_FALSE(t.bar->button(1)->icon().isNull());

    std::vector<int> clicked;
    QObject::connect(t.bar, &NumberedToolbar::buttonClick, [&](int i) { clicked.push_back(i); });
    ASSERT_TRUE(formstest::showActive(&t.form));
    QTest::mouseClick(t.bar->buttonWidget(3), Qt::LeftButton);
    t.bar->setButtonEnabled(3, false);
    QTest::mouseClick(t.bar->buttonWidget(3), Qt::LeftButton);  // a disabled button does nothing
    QTest::mouseClick(t.bar->buttonWidget(6), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int>{3, 6}));

    EXPECT_EQ(formstest::errorOf([&] { t.bar->button(7); }), 35600);
    EXPECT_EQ(formstest::errorOf([&] { t.bar->setButtonEnabled(0, true); }), 35600);
    EXPECT_EQ(formstest::errorOf([&] { t.images.icon(7); }), 35600);
    // Nothing changes when one index of the list is wrong.
    t.bar->enableOnly({1, 5});
    EXPECT_EQ(formstest::errorOf([&] { t.bar->enableOnly({2, 9}); }), 35600);
    EXPECT_EQ(t.bar->enabledButtons(), (std::vector<int>{1, 5}));
}

TEST(NumberedToolbar, EntryStatesSwitchButtonsAndControls) {
    RepackToolbar t;
    EntryStates states(t.bar);
    states.define(EntryState::Browse, {1, 5}, {{t.frame, false}});
    states.define(EntryState::Add, {3, 4}, {{t.frame, true}});
    states.define(EntryState::Edit, {2, 3, 4, 6}, {{t.frame, true}});

    struct Case {
        EntryState state;
        std::vector<int> on;
        bool frame;
    } cases[] = {
        {EntryState::Browse, {1, 5}, false},
        {EntryState::Add, {3, 4}, true},
        {EntryState::Edit, {2, 3, 4, 6}, true},
        {EntryState::Browse, {1, 5}, false},
    };
    for (const auto& c : cases) {
        states.enter(c.state);
        EXPECT_EQ(t.bar->enabledButtons(), c.on);
        EXPECT_EQ(t.frame->isEnabled(), c.frame);
        EXPECT_EQ(states.current(), c.state);
    }
}
