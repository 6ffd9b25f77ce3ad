#include "forms_fixture.h"
#include "platform/forms/box_events.h"
#include "platform/forms/masked_date_box.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace vw::forms;
using formstest::errorOf;

TEST(MaskedDateBox, TextShowsPromptsUntilEveryPlaceIsTyped) {
    MaskedDateBox box;
    EXPECT_EQ(box.text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(box.isEmpty());

    box.setCursorPosition(0);
    QTest::keyClicks(&box, QStringLiteral("05"));
    EXPECT_EQ(box.text(), QStringLiteral("05/__/____"));
    QTest::keyClicks(&box, QStringLiteral("01"));
    EXPECT_EQ(box.text(), QStringLiteral("05/01/____"));
    EXPECT_EQ(box.clipText(), QStringLiteral("0501"));
    QTest::keyClicks(&box, QStringLiteral("25"));
    EXPECT_EQ(box.text(), QStringLiteral("05/01/25__"));
    QTest::keyClicks(&box, QStringLiteral("61"));
    EXPECT_EQ(box.text(), QStringLiteral("05/01/2561"));
    // A place already full takes no more.
    QTest::keyClicks(&box, QStringLiteral("9"));
    EXPECT_EQ(box.text(), QStringLiteral("05/01/2561"));

    // Back over a digit leaves its prompt.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("05/01/256_"));
}

TEST(MaskedDateBox, LettersAreRefused) {
    MaskedDateBox box;
    box.setCursorPosition(0);
    QTest::keyClicks(&box, QStringLiteral("a1b"));
    EXPECT_EQ(box.text(), QStringLiteral("1_/__/____"));
}

TEST(MaskedDateBox, TextFromCodeMustFitTheMask) {
    MaskedDateBox box;
    box.setText(QStringLiteral("05/01/2561"));
    EXPECT_EQ(box.text(), QStringLiteral("05/01/2561"));
    box.setText(QStringLiteral("05/__/2561"));  // part-typed dates come back as they were
    EXPECT_EQ(box.text(), QStringLiteral("05/__/2561"));
    box.setText(QStringLiteral("__/__/____"));
    EXPECT_EQ(box.text(), QStringLiteral("__/__/____"));
    box.setText(QStringLiteral("29/02/2563"));
    box.setText(QString());  // the empty text clears the box
    EXPECT_EQ(box.text(), QStringLiteral("__/__/____"));

    box.setText(QStringLiteral("05/01/2561"));
    for (const QString& bad : {QStringLiteral("61//2561"), QStringLiteral("5/1/2561"), QStringLiteral("05-01-2561"),
                               QStringLiteral("ab/cd/efgh"), QStringLiteral(" ")}) {
        EXPECT_EQ(errorOf([&] { box.setText(bad); }), 380) << bad.toStdString();
        EXPECT_EQ(box.text(), QStringLiteral("05/01/2561"));
    }
}

TEST(MaskedDateBox, ChangeRunsForTypingAndForTextFromCode) {
    MaskedDateBox box;
    int changes = 0;
    QObject::connect(BoxEvents::of(&box), &BoxEvents::change, [&] { ++changes; });
    box.setText(QStringLiteral("05/01/2561"));
    EXPECT_EQ(changes, 1);
    box.setText(QStringLiteral("05/01/2561"));  // the same text is no change
    EXPECT_EQ(changes, 1);
    box.setCursorPosition(0);
    QTest::keyClick(&box, Qt::Key_1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.text(), QStringLiteral("15/01/2561"));
}

TEST(MaskedDateBox, KeyAndLostFocusEvents) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* ed = new MaskedDateBox(&form);
    auto* next = new QLineEdit(&form);
    layout->addWidget(ed);
    layout->addWidget(next);
    std::vector<int> keys;
    QStringList lost;
    QObject::connect(BoxEvents::of(ed), &BoxEvents::keyDown, [&](KeyArgs& a) { keys.push_back(a.keyCode); });
    QObject::connect(BoxEvents::of(ed), &BoxEvents::lostFocus, [&] { lost << ed->text(); });
    ASSERT_TRUE(formstest::showActive(&form));
    ed->setFocus();
    settleFocus();
    ed->setCursorPosition(0);
    QTest::keyClicks(ed, QStringLiteral("0501"));
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<int>{'0', '5', '0', '1', key::Escape}));
    next->setFocus();
    settleFocus();
    // The handler reads the text as the screens do, prompts included.
    EXPECT_EQ(lost, QStringList{QStringLiteral("05/01/____")});
}

// A click anywhere in a box that is not full puts the typing on its first open place, as
// Enter and Tab do; a full box keeps the cursor where the click landed.
TEST(MaskedDateBox, TypingAfterAClickFillsTheDateFromItsFirstOpenPlace) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* box = new MaskedDateBox(&form);
    layout->addWidget(before);
    layout->addWidget(box);
    form.resize(300, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    struct Case {
        QString start;  // what the box holds before the click
        double at;      // where the click lands, as a share of the box's width
        QString typed;
        QString result;
    } cases[] = {
        {QString(), 0.02, QStringLiteral("01122569"), QStringLiteral("01/12/2569")},
        {QString(), 0.5, QStringLiteral("01122569"), QStringLiteral("01/12/2569")},
        {QString(), 0.98, QStringLiteral("01122569"), QStringLiteral("01/12/2569")},
        {QStringLiteral("01/1_/____"), 0.98, QStringLiteral("22569"), QStringLiteral("01/12/2569")},
        {QStringLiteral("01/1_/____"), 0.02, QStringLiteral("22569"), QStringLiteral("01/12/2569")},
        {QStringLiteral("01/__/2569"), 0.9, QStringLiteral("12"), QStringLiteral("01/12/2569")},
    };
    for (const Case& c : cases) {
        before->setFocus();
        box->setText(c.start);
        const QPoint p(static_cast<int>(box->width() * c.at), box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, p);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.result) << c.start.toStdString() << " clicked at " << c.at;
        // A second click into the box that now has the focus does the same.
        box->setText(c.start);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.result) << c.start.toStdString() << " clicked again at " << c.at;
        // A double click, as a user gives one (or the second click of a double click on a
        // list that a pick closed lands here): no prompt "word" selected, typing from the
        // first open place.
        before->setFocus();
        box->setText(c.start);
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, p);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.result) << c.start.toStdString() << " double-clicked at " << c.at;
    }

    // A full date: the click chooses the digit to type over.
    box->setText(QStringLiteral("01/12/2569"));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(2, box->height() / 2));
    QTest::keyClicks(box, QStringLiteral("2"));
    EXPECT_EQ(box->text(), QStringLiteral("21/12/2569"));
}
