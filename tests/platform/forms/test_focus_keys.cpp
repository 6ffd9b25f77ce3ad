#include "forms_fixture.h"
#include "platform/core/steps.h"
#include "platform/forms/box_events.h"
#include "platform/forms/control_array.h"
#include "platform/forms/lists.h"
#include "platform/forms/masked_date_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace vw;
using namespace vw::forms;

namespace {

// Text(0) .. Text(4) in tab order, Text(2) disabled, Enter moving on in each; the handlers
// write what ran into the log.
class EntryForm : public QWidget {
public:
    EntryForm() : Text(QStringLiteral("Text")) {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i <= 4; ++i) layout->addWidget(Text.create(i, this));
        Text(2)->setEnabled(false);
        vw::forms::setTabOrder({Text(0), Text(1), Text(2), Text(3), Text(4)});
        for (int i = 0; i <= 4; ++i) enterMovesOn({Text(i)});
        Text.onGotFocus([this](int i) { log << QStringLiteral("got %1").arg(i); });
        Text.onLostFocus([this](int i) {
            log << QStringLiteral("lost %1").arg(i);
            if (onLost) onLost(i);
        });
    }
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    ControlArray<QLineEdit> Text;
    QStringList log;
    std::function<void(int)> onLost;
};

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
    settleFocus();
}

}  // namespace

TEST(FocusKeys, EnterMovesOnInTabOrderPassingOverDisabledBoxes) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(0)->setFocus();
    settleFocus();
    form.log.clear();

    pressEnter(form.Text(0));
    EXPECT_EQ(form.focused(), form.Text(1));
    pressEnter(form.Text(1));
    EXPECT_EQ(form.focused(), form.Text(3));  // Text(2) is disabled
    // The box left runs its handler before the box entered runs its own.
    EXPECT_EQ(form.log, (QStringList{"lost 0", "got 1", "lost 1", "got 3"}));

    // Enabled again, it takes its place in the order.
    form.Text(2)->setEnabled(true);
    form.Text(1)->setFocus();
    settleFocus();
    pressEnter(form.Text(1));
    EXPECT_EQ(form.focused(), form.Text(2));
    EXPECT_EQ(sink.count(), 0);
}

TEST(FocusKeys, LostFocusHandlerWithAMessageRunsOnce) {
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    form.onLost = [](int i) {
        if (i == 1) msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย"));
    };
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(1)->setFocus();
    settleFocus();
    form.log.clear();

    pressEnter(form.Text(1));
    EXPECT_EQ(form.focused(), form.Text(3));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาใส่วันที่ด้วย")});
    // The message box took the focus from Text(3) and gave it back: no handler of Text(3)
    // ran for that, and Text(1)'s ran once.
    EXPECT_EQ(form.log, (QStringList{"lost 1", "got 3"}));

    // A later real move from Text(3) is a loss like any other.
    pressEnter(form.Text(3));
    EXPECT_EQ(form.focused(), form.Text(4));
    EXPECT_EQ(form.log, (QStringList{"lost 1", "got 3", "lost 3", "got 4"}));
}

TEST(FocusKeys, TabQueuedByALostFocusHandlerMovesOnFromWhereTheFocusWent) {
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    // As the expiry check does when its date box is left empty.
    form.onLost = [](int i) {
        if (i != 1) return;
        msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย"));
        sendTab();
    };
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(1)->setFocus();
    settleFocus();
    form.log.clear();

    pressEnter(form.Text(1));
    EXPECT_EQ(form.focused(), form.Text(4));
    EXPECT_EQ(form.log, (QStringList{"lost 1", "got 3", "lost 3", "got 4"}));
    EXPECT_EQ(sink.count(), 1);
}

// A click that comes before the Tab of an Enter has run (a busy machine, a quick hand):
// the focus stays in the box clicked, and what is typed next goes there.
TEST(FocusKeys, ABoxClickedRightAfterEnterKeepsTheFocusTheClickGave) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(0)->setFocus();
    settleFocus();

    QTest::keyClick(form.Text(0), Qt::Key_Return);  // its Tab is queued, not yet run
    QTest::mouseClick(form.Text(0), Qt::LeftButton);
    settleFocus();
    EXPECT_EQ(form.focused(), form.Text(0));
    QTest::keyClicks(form.focused(), QStringLiteral("500"));
    EXPECT_EQ(form.Text(0)->text(), QStringLiteral("500"));
    EXPECT_EQ(form.Text(1)->text(), QString());

    // Enter then a click on another box: that box.
    QTest::keyClick(form.Text(0), Qt::Key_Return);
    QTest::mouseClick(form.Text(4), Qt::LeftButton);
    settleFocus();
    EXPECT_EQ(form.focused(), form.Text(4));

    // Without a click, Enter moves on as before, also after the dropped Tabs.
    form.Text(0)->setFocus();
    settleFocus();
    pressEnter(form.Text(0));
    EXPECT_EQ(form.focused(), form.Text(1));
}

// A box that its form takes away (Cancel or Save disabling the entry frame, a panel hidden)
// runs no lost-focus handler: nobody left it, and a date check would ask for a date the
// command has just emptied.
TEST(FocusKeys, ABoxTheFormDisablesOrHidesRunsNoLostFocus) {
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* frame = new QWidget(&form);
    auto* inFrame = new QVBoxLayout(frame);
    ControlArray<QLineEdit> Ed(QStringLiteral("Ed"));
    inFrame->addWidget(Ed.create(0, frame));
    inFrame->addWidget(Ed.create(1, frame));
    layout->addWidget(frame);
    layout->addWidget(Ed.create(2, &form));
    QStringList lost;
    Ed.onLostFocus([&](int i) {
        lost << QString::number(i);
        msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย"));
    });
    ASSERT_TRUE(formstest::showActive(&form));

    const std::function<void()> takeAway[] = {[&] { frame->setEnabled(false); }, [&] { Ed(1)->setEnabled(false); },
                                              [&] { frame->hide(); }};
    for (const auto& take : takeAway) {
        frame->setEnabled(true);
        Ed(1)->setEnabled(true);
        frame->show();
        Ed(1)->setFocus();
        settleFocus();
        lost.clear();
        sink.clear();
        take();
        settleFocus();
        EXPECT_TRUE(lost.isEmpty()) << lost.join(u',').toStdString();
        EXPECT_EQ(sink.count(), 0);
    }
    // Left by the user, it runs as always.
    frame->setEnabled(true);
    frame->show();
    Ed(1)->setFocus();
    settleFocus();
    lost.clear();
    QTest::mouseClick(Ed(2), Qt::LeftButton);
    settleFocus();
    EXPECT_EQ(lost, QStringList{QStringLiteral("1")});
}

TEST(FocusKeys, HandlerCanPutTheFocusBack) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    bool once = true;
    form.onLost = [&](int i) {
        if (i == 1 && once) {
            once = false;
            setFocusTo(form.Text(1));  // "Yes" of the date question
        }
    };
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(1)->setFocus();
    settleFocus();
    form.log.clear();
    pressEnter(form.Text(1));
    EXPECT_EQ(form.focused(), form.Text(1));
    EXPECT_EQ(form.log, (QStringList{"lost 1", "got 3", "lost 3", "got 1"}));
}

TEST(FocusKeys, FocusIntoADisabledOrHiddenBoxIsAReportedError) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    EntryForm form;
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(0)->setFocus();
    settleFocus();
    EXPECT_FALSE(step([&] { setFocusTo(form.Text(2)); }));
    form.Text(4)->hide();
    EXPECT_FALSE(step([&] { setFocusTo(form.Text(4)); }));
    EXPECT_EQ(sink.texts(), (QStringList{vw::runtimeDescription(vw::err::InvalidArgument),
                                         vw::runtimeDescription(vw::err::InvalidArgument)}));
    EXPECT_EQ(form.focused(), form.Text(0));
}

TEST(FocusKeys, TextWrittenFromCodeRunsTheChangeHandlingAtOnce) {
    QWidget form;
    ControlArray<QLineEdit> sText(QStringLiteral("sText"));
    sText.create(2, &form);
    sText.create(3, &form);
    QStringList log;
    // Typing into one search box empties the other, which runs that box's handler too.
    sText.onChange([&](int i) {
        log << QStringLiteral("change %1 '%2'").arg(i).arg(sText(i)->text());
        if (i == 2 && !sText(3)->text().isEmpty()) setBoxText(sText(3), QString());
    });
    setBoxText(sText(3), QStringLiteral("para"));
    log << QStringLiteral("after");
    QTest::keyClick(sText(2), Qt::Key_A);
    EXPECT_EQ(log, (QStringList{"change 3 'para'", "after", "change 2 'a'", "change 3 ''"}));
    EXPECT_EQ(sText(2)->text(), QStringLiteral("a"));

    MaskedDateBox ed;
    int changes = 0;
    QObject::connect(BoxEvents::of(&ed), &BoxEvents::change, [&] { ++changes; });
    setBoxText(&ed, QStringLiteral("05/01/2561"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(boxText(&ed), QStringLiteral("05/01/2561"));
}

TEST(FocusKeys, WholeTextIsSelectedOnFocusAlsoByMouse) {
    EntryForm form;
    selectAllOnFocus({form.Text(3)});
    form.Text(3)->setText(QStringLiteral("1,235"));
    ASSERT_TRUE(formstest::showActive(&form));
    form.Text(0)->setFocus();
    settleFocus();
    QTest::mouseClick(form.Text(3), Qt::LeftButton, {}, QPoint(4, 4));
    settleFocus();
    EXPECT_EQ(form.focused(), form.Text(3));
    EXPECT_EQ(form.Text(3)->selectedText(), QStringLiteral("1,235"));

    selectText(form.Text(3), 1, 2);
    EXPECT_EQ(form.Text(3)->selectedText(), QStringLiteral(",2"));
}

TEST(FocusKeys, EnterInAComboMovesOnAndAKeyHandlerCanSwallowAKey) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    ControlArray<QComboBox> Combo(QStringLiteral("Combo"));
    auto* unit = Combo.create(9, &form);
    unit->setEditable(true);
    unit->addItems({QStringLiteral("เม็ด"), QStringLiteral("ขวด")});
    auto* days = new QLineEdit(&form);
    layout->addWidget(unit);
    layout->addWidget(days);
    std::vector<int> seen;
    Combo.onKeyDown([&](int index, KeyArgs& a) {
        seen.push_back(index * 1000 + a.keyCode);
        if (a.keyCode == key::Enter) sendTab();
        if (a.keyCode == 'X') a.keyCode = 0;  // kept from the box
    });
    ASSERT_TRUE(formstest::showActive(&form));
    unit->setFocus();
    settleFocus();
    unit->setEditText(QString());
    QTest::keyClicks(unit, QStringLiteral("aX"));
    EXPECT_EQ(unit->currentText(), QStringLiteral("a"));
    QTest::keyClick(unit, Qt::Key_Return);
    settleFocus();
    EXPECT_EQ(QApplication::focusWidget(), days);
    EXPECT_EQ(seen, (std::vector<int>{9000 + 'A', 9000 + 'X', 9000 + key::Enter}));
    EXPECT_EQ(unit->objectName(), QStringLiteral("Combo(9)"));
}

TEST(Lists, SortedListsAndCombosThatKeepTypedText) {
    QComboBox units;
    setupComboBox(&units, true);
    for (const char* u : {"เม็ด", "TAB", "ขวด", "มล.", "ซอง", "ขวด", "tab"}) addItemSorted(&units, QString::fromUtf8(u));
    QStringList order;
    for (int i = 0; i < units.count(); ++i) order << units.itemText(i);
    // Thai order: a leading vowel sorts after its consonant, consonants before vowels.
    EXPECT_EQ(order, (QStringList{"ขวด", "ขวด", "ซอง", "มล.", "เม็ด", "TAB", "tab"}));
    EXPECT_EQ(units.currentText(), QString());  // adding shows nothing

    QComboBox codes;
    setupComboBox(&codes, false);
    for (const char* c : {"0002", "0010", "0001"}) addItemSorted(&codes, QString::fromLatin1(c));
    EXPECT_EQ(codes.itemText(0), QStringLiteral("0001"));
    EXPECT_EQ(codes.itemText(2), QStringLiteral("0010"));
    EXPECT_EQ(codes.currentIndex(), -1);

    // Typed text is neither completed from the list nor added to it.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(&units);
    units.setParent(&form);
    ASSERT_TRUE(formstest::showActive(&form));
    units.setFocus();
    QTest::keyClicks(&units, QStringLiteral("ta"));
    EXPECT_EQ(units.currentText(), QStringLiteral("ta"));
    QTest::keyClick(&units, Qt::Key_Return);
    EXPECT_EQ(units.count(), 7);
    units.setParent(nullptr);
}
