#include "demo_form.h"
#include "forms_fixture.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolButton>

using namespace vw;
using namespace vw::forms;

namespace {

void typeAndEnter(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    formstest::typeText(w, text);
    QTest::keyClick(w, Qt::Key_Return);
    settleFocus();
}

QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

}  // namespace

TEST(DemoForm, EveryPieceWorksTogetherOnOneScreen) {
    applyFormConventions();
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    formstest::DbFixture f;
    f.add(QStringLiteral("A100"), QStringLiteral("ขวด"), 1000, QStringLiteral("10"));
    f.add(QStringLiteral("B200"), QStringLiteral("เม็ด"), 12.5, QStringLiteral("3"));

    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("ข้อมูล"))->addAction(QStringLiteral("ลงรายการแบ่งบรรจุ"));
    main.menuBar()->addMenu(QStringLiteral("รายงาน"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(twipsToPixelsX(12900, &main), twipsToPixelsY(9900, &main));
    ASSERT_TRUE(formstest::showActive(&main));
    auto* form = static_cast<DemoForm*>(showMdiChild(area, QStringLiteral("frmDemo"), [&] { return new DemoForm(f.path); }));
    settleFocus();

    // Browse: add and exit on, the entry frame off, the list shows every row.
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(form->datavantrel->isEnabled());
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(form->DBGrid1->cellText(0, 2), QStringLiteral("1,000.00"));

    // Add: the boxes are entered with Enter moving on, the handlers computing as they go.
    QTest::mouseClick(form->Toolbar->buttonWidget(1), Qt::LeftButton);
    settleFocus();
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{3, 4}));
    EXPECT_EQ(focusName(), QStringLiteral("Text(0)"));
    typeAndEnter(QStringLiteral("P001"));
    EXPECT_EQ(focusName(), QStringLiteral("Text(2)"));
    EXPECT_EQ(form->Text(2)->selectedText(), QStringLiteral("0"));  // empty number box shows 0, selected
    typeAndEnter(QStringLiteral("1234.5"));
    EXPECT_EQ(form->Text(2)->text(), QStringLiteral("1,235"));
    typeAndEnter(QStringLiteral("12.5"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("13"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo(9)"));
    typeAndEnter(QStringLiteral("เม็ด"));
    EXPECT_EQ(focusName(), QStringLiteral("Text(5)"));
    typeAndEnter(QStringLiteral("3"));
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("5352"));  // 1235 x 13 / 3 = 5351.67, rounded
    EXPECT_EQ(focusName(), QStringLiteral("Text(6)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settleFocus();
    EXPECT_EQ(form->Text(6)->text(), QStringLiteral("5,352"));  // visited and left
    EXPECT_EQ(focusName(), QStringLiteral("Ed(0)"));

    // Leaving the date box empty: one message, and the focus one further on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settleFocus();
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("กรุณาใส่วันที่ด้วย")});
    EXPECT_EQ(focusName(), QStringLiteral("sText(2)"));  // from Ed(2), where the focus had gone
    setFocusTo(form->Ed(0));
    settleFocus();
    form->Ed(0)->setCursorPosition(0);
    typeAndEnter(QStringLiteral("05012561"));
    EXPECT_EQ(form->Ed(2)->text(), QStringLiteral("05/01/2563"));
    EXPECT_EQ(sink.count(), 1);

    // Save: written through the list's data control, back to browsing, the new row last.
    QTest::mouseClick(form->Toolbar->buttonWidget(3), Qt::LeftButton);
    settleFocus();
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{1, 5}));
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(form->DBGrid1->columnText(0), QStringLiteral("P001"));
    EXPECT_EQ(form->DBGrid1->columnText(2), QStringLiteral("13.00"));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT ddefa FROM pharm WHERE dcode = 'P001'")).toString(), QStringLiteral("3"));

    // Row pick: edit state and the row in the boxes, as the grid shows it.
    QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton, {},
                      form->DBGrid1->visualRect(form->DBGrid1->model()->index(1, 0)).center());
    settleFocus();
    EXPECT_EQ(form->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(form->Text(0)->text(), QStringLiteral("B200"));
    EXPECT_EQ(form->Text(3)->text(), QStringLiteral("12.50"));

    // Print: two stickers drawn into the label pool in millimetres.
    QTest::mouseClick(form->Toolbar->buttonWidget(6), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Preview1->label(21)->isVisibleTo(form->Preview1));
    EXPECT_FALSE(form->Preview1->label(5)->isVisibleTo(form->Preview1));
    EXPECT_DOUBLE_EQ(form->Preview1->label(21)->left(), 45);
    EXPECT_EQ(form->Preview1->label(21)->geometry().left(),
              form->Preview1->contentsRect().left() + twipsToPixelsX(45 * kTwipsPerMillimetre, form));

    // The search narrows the list by prefix, its last row current.
    QTest::mouseClick(form->Toolbar->buttonWidget(4), Qt::LeftButton);
    QTest::keyClicks(form->sText(2), QStringLiteral("a"));
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(form->DBGrid1->columnText(0), QStringLiteral("A100"));
    form->sText(2)->clear();
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(sink.count(), 1);

    QTest::mouseClick(form->Toolbar->buttonWidget(6), Qt::LeftButton);
    form->DrawPreview();
    QCoreApplication::processEvents();
    const QImage shot = main.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString out = QDir(QStringLiteral(VW_TEST_OUTPUT)).filePath(QStringLiteral("demo_form.png"));
    EXPECT_TRUE(shot.save(out));
}
