// Both repack screens build one form from their own tables, naming the controls of their tab
// order and of Enter by text: the focus goes from box to box in each screen's own order, and
// Enter moves on from exactly the boxes each screen says; the lookup panel and the record list
// work by keys alone on both.
#include "sticker_fixture.h"

#include "platform/forms/box_events.h"
#include "repack/frm_vantrel.h"
#include "repack_ext/frm_vantrel_ext.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using vw::repack::RepackForm;
using vwtest::sticker::StickerTest;

namespace {

QStringList numbered(const QString& family, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i) out << QStringLiteral("%1(%2)").arg(family).arg(i);
    return out;
}

struct FormCase {
    const char* screen;
    std::function<RepackForm*()> make;
    QStringList tabOrder;      // the focusable controls, in the order Tab visits them
    QStringList enterMovesOn;  // the entry frame's boxes that Enter moves on from
};

// The focus chain from Text(0), kept to the controls named in `order`.
QStringList focusChain(RepackForm& f, const QStringList& order) {
    QStringList chain;
    QWidget* w = f.Text(0);
    do {
        if (order.contains(w->objectName()) && !chain.contains(w->objectName())) chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != f.Text(0));
    return chain;
}

}  // namespace

class RepackForms : public StickerTest {};

TEST_F(RepackForms, TabAndEnterFollowEachScreensOwnOrder) {
    const std::vector<FormCase> cases = {
        {"frmVantrel", [] { return new vw::repack::frmVantrel; },
         QStringList{"Text(0)", "Command1", "Text(2)", "Text(3)", "Combo(9)", "Text(9)", "Text(4)", "Text(5)",
                     "Text(6)", "Ed(0)", "Ed(1)", "Ed(2)"} +
             numbered(QStringLiteral("Text"), 11, 16) + QStringList{"DBGrid1", "Text(1)"},
         numbered(QStringLiteral("Text"), 0, 6) + QStringList{"Text(9)"} + numbered(QStringLiteral("Text"), 11, 16) +
             numbered(QStringLiteral("Ed"), 0, 2) + QStringList{"Combo(9)"}},
        {"frmVantrelExt", [] { return new vw::repack_ext::frmVantrelExt; },
         QStringList{"Text(0)", "Command1"} + numbered(QStringLiteral("Text"), 1, 6) +
             numbered(QStringLiteral("Ed"), 0, 2) + numbered(QStringLiteral("Text"), 11, 18) +
             QStringList{"DBGrid1", "DBGrid2", "Command2", "sText(0)", "sText(1)", "Text(10)", "Command(0)",
                         "Command(1)", "Combo1", "sText(2)", "sText(3)", "Combo(9)"},
         // the unit list does not move on
         numbered(QStringLiteral("Text"), 0, 6) + numbered(QStringLiteral("Text"), 11, 18) +
             numbered(QStringLiteral("Ed"), 0, 2)},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<RepackForm> f(c.make());
        f->show();
        ASSERT_EQ(f->objectName(), QString::fromLatin1(c.screen));
        for (const QString& name : c.tabOrder)
            EXPECT_NE(f->findChild<QWidget*>(name), nullptr) << name.toStdString() << " is not on the screen";
        EXPECT_EQ(focusChain(*f, c.tabOrder).join(u' ').toStdString(), c.tabOrder.join(u' ').toStdString());

        QStringList movesOn;
        for (QWidget* w : f->datavantrel->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
            // not a combo's own editor, nor a held box
            if (w->parentWidget() != f->datavantrel || !w->isVisibleTo(f.get())) continue;
            if (vw::forms::BoxEvents::of(w)->enterMovesOn()) movesOn << w->objectName();
        }
        movesOn.sort();
        QStringList expected = c.enterMovesOn;
        expected.sort();
        EXPECT_EQ(movesOn.join(u' ').toStdString(), expected.join(u' ').toStdString());
        EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
    }
}

// The drug lookup panel and the record list by keys alone, on both screens, through the real
// focus: Add, a code, Enter to the lookup button and Enter again opens the panel with the focus
// in its code search; a prefix, Enter on to the grid, Down, Enter picks the drug. Tab goes round
// the panel; its close button and Esc give the focus back to the lookup button. Enter on the
// record list picks the current record for editing, as a click does.
TEST_F(RepackForms, TheLookupPanelAndTheRecordListByKeysAlone) {
    struct Case {
        const char* screen;
        std::function<RepackForm*()> make;
        const char* table;
    };
    const std::vector<Case> cases = {
        {"frmVantrel", [] { return new vw::repack::frmVantrel; }, "vantrel"},
        {"frmVantrelExt", [] { return new vw::repack_ext::frmVantrelExt; }, "vantrelext"},
    };
    sql(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack, dexpand2) VALUES "
                       "('A1', 'พาราเซตามอล', 1000, 10, 'เม็ด', '20'), ('A12', 'แอสไพริน', 500, 20, 'เม็ด', '365')"));
    const auto focusName = [] {
        QWidget* w = QApplication::focusWidget();
        return (w ? w->objectName() : QStringLiteral("(nowhere)")).toStdString();
    };
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        vw::forms::settleFocus();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        for (const char* lot : {"LOT-1", "LOT-2"})
            sql(QStringLiteral("INSERT INTO %1 (dcode, dtime, dname, dunit1, dunit2, dlotno, dvantrel, dvantrelok, "
                               "dproduce, dpack, dexp, dusername, dexpand1) VALUES ('A1', ?, 'พาราเซตามอล', 1, 1000, ?, "
                               "10, 100, '25670101', '25670115', '25690101', 'somchai', 'เม็ด')")
                    .arg(QLatin1String(c.table)),
                {QLatin1String(lot) == QLatin1String("LOT-1") ? QStringLiteral("080000") : QStringLiteral("090000"),
                 QLatin1String(lot)});
        std::unique_ptr<RepackForm> f(c.make());
        f->resize(1100, 760);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), 2000));
        f->formActivate();

        QTest::mouseClick(f->Toolbar->buttonWidget(1), Qt::LeftButton);  // add
        vw::forms::settleFocus();
        ASSERT_EQ(focusName(), "Text(0)");
        QTest::keyClicks(f->Text(0), QStringLiteral("A1"));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "Command1");
        key(Qt::Key_Return);
        EXPECT_TRUE(f->SelData->isVisible());
        EXPECT_FALSE(f->datavantrel->isEnabled());
        EXPECT_FALSE(f->ToolbarFrame->isEnabled());
        EXPECT_EQ(focusName(), "sText(0)");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A"));
        EXPECT_EQ(f->Data1->recordCount(), 2);
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "sText(1)");
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "DBGrid2");
        key(Qt::Key_Down);  // moves, picks nothing
        EXPECT_EQ(f->Data1->currentRow(), 1);
        EXPECT_TRUE(f->SelData->isVisible());
        key(Qt::Key_Return);
        EXPECT_FALSE(f->SelData->isVisible());
        EXPECT_EQ(f->Text(0)->text(), QStringLiteral("A12"));
        EXPECT_EQ(f->Text(1)->text(), QStringLiteral("แอสไพริน"));
        EXPECT_EQ(f->Text(3)->text(), QStringLiteral("500.00"));
        EXPECT_EQ(f->Combo(9)->currentText(), QStringLiteral("เม็ด"));
        EXPECT_TRUE(f->datavantrel->isEnabled());
        EXPECT_EQ(focusName(), "Text(2)");

        // Tab goes round the panel, never to the list's searches behind it; its close button
        // by Enter closes it without a pick.
        f->Command1->setFocus();
        vw::forms::settleFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "sText(0)");
        EXPECT_EQ(f->sText(0)->text(), QString());  // emptied by the pick
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A"));
        QStringList round;
        for (int i = 0; i < 4; ++i) {
            key(Qt::Key_Tab);
            round << QString::fromStdString(focusName());
        }
        EXPECT_EQ(round.join(u' ').toStdString(), "sText(1) DBGrid2 Command2 sText(0)");
        key(Qt::Key_Backtab);
        EXPECT_EQ(focusName(), "Command2");
        key(Qt::Key_Return);
        EXPECT_FALSE(f->SelData->isVisible());
        EXPECT_EQ(focusName(), "Command1");
        EXPECT_EQ(f->Text(0)->text(), QStringLiteral("A12"));

        // Esc in the grid: closed, nothing copied, the search kept; at the next opening the kept
        // prefix is selected, so that typing replaces it.
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), "sText(0)");
        EXPECT_EQ(f->sText(0)->selectedText(), QStringLiteral("A"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), "DBGrid2");
        key(Qt::Key_Escape);
        EXPECT_FALSE(f->SelData->isVisible());
        EXPECT_TRUE(f->datavantrel->isEnabled());
        EXPECT_TRUE(f->ToolbarFrame->isEnabled());
        EXPECT_EQ(focusName(), "Command1");
        EXPECT_EQ(f->Text(0)->text(), QStringLiteral("A12"));
        EXPECT_EQ(f->sText(0)->text(), QStringLiteral("A"));

        // The record list: Up and Down move, Enter picks the current record for editing.
        QTest::mouseClick(f->Toolbar->buttonWidget(4), Qt::LeftButton);  // cancel
        vw::forms::settleFocus();
        f->DBGrid1->setFocus();
        vw::forms::settleFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        EXPECT_EQ(f->Data->currentRow(), 0);
        EXPECT_EQ(f->state(), vw::repack::State::Browse);
        EXPECT_FALSE(f->datavantrel->isEnabled());
        key(Qt::Key_Return);
        EXPECT_EQ(f->state(), vw::repack::State::Edit);
        EXPECT_EQ(f->Toolbar->enabledButtons(), (std::vector<int>{2, 3, 4, 6}));
        EXPECT_TRUE(f->datavantrel->isEnabled());
        EXPECT_EQ(f->Text(4)->text(), QStringLiteral("LOT-1"));
        EXPECT_TRUE(f->pickedId().has_value());
        EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
    }
}
