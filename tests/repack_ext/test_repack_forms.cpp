// Both repack screens build one form from their own tables, naming the controls of their tab
// order and of Enter by text: the focus goes from box to box in each screen's own order, and
// Enter moves on from exactly the boxes each screen says.
#include "sticker_fixture.h"

#include "platform/forms/box_events.h"
#include "repack/frm_vantrel.h"
#include "repack_ext/frm_vantrel_ext.h"

#include <QComboBox>
#include <QLineEdit>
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
