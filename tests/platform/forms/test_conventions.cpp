#include "forms_fixture.h"
#include "platform/core/steps.h"
#include "platform/db/jet_errors.h"
#include "platform/forms/box_events.h"
#include "platform/forms/conventions.h"
#include "platform/forms/form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace vw;
using namespace vw::forms;

TEST(FormConventions, WindowsFaceNamesShowInAThaiFace) {
    applyFormConventions();
    ASSERT_FALSE(thaiFaceName().isEmpty()) << "fonts-thai-tlwg is needed";
    const QFont f = formFont();
    EXPECT_EQ(f.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_EQ(QFontInfo(f).family(), thaiFaceName());
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Microsoft Sans Serif"), 10)).family(), thaiFaceName());
    EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x0E01)));  // ก
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("MS Sans Serif"));
}

TEST(FormConventions, DialogsCentreThemselvesEachTimeTheyLoad) {
    Dialog d;
    d.setFixedSize(414, 99);
    d.show();
    QCoreApplication::processEvents();
    const QRect s = d.screen()->geometry();
    const QSize fs = d.frameGeometry().size();
    EXPECT_EQ(d.frameGeometry().topLeft(), QPoint(s.left() + (s.width() - fs.width()) / 2, s.top() + (s.height() - fs.height()) / 2));
    d.hide();
    d.move(0, 0);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.frameGeometry().topLeft(), QPoint(s.left() + (s.width() - fs.width()) / 2, s.top() + (s.height() - fs.height()) / 2));
}

TEST(FormConventions, DialogWithoutControlBoxClosesOnlyByItsOwnCommands) {
    Dialog d;
    d.setWindowTitle(QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    d.setControlBox(false);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowSystemMenuHint);
    auto* name = new QLineEdit(&d);
    auto* ok = new QPushButton(QStringLiteral("เข้าระบบ"), &d);
    ok->move(0, 40);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(formstest::showActive(&d));

    // The window manager's close is refused.
    QCloseEvent byWindowSystem;
    QApplication::sendEvent(d.windowHandle(), &byWindowSystem);
    EXPECT_TRUE(d.isVisible());
    // Esc without a cancel button does nothing; Enter in a box without a default button moves
    // on, and presses nothing.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    QTest::keyClick(name, Qt::Key_Return);
    vw::forms::settleFocus();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ok->hasFocus());
    // A focused button takes Enter itself.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    d.setDefaultButton(ok);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);

    // Its activation runs each time it is shown.
    struct Counting : Dialog {
        void formActivate() override { ++n; }
        int n = 0;
    } counted;
    counted.show();
    QCoreApplication::processEvents();
    counted.hide();
    counted.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.n, 2);

    QPointer<Dialog> gone(new Dialog);
    gone->show();
    gone->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// Every road through a form works from the keyboard: Enter moves on from any entry box, also
// one the screen set nothing up for, and presses the button that has the focus.
TEST(FormConventions, EnterMovesOnFromEveryBoxAndPressesAFocusedButton) {
    Form f;
    auto* layout = new QVBoxLayout(&f);
    auto* text = new QLineEdit(&f);
    auto* combo = new QComboBox(&f);
    combo->setEditable(true);
    auto* list = new QComboBox(&f);
    list->addItems({QStringLiteral("เม็ด"), QStringLiteral("ขวด")});
    auto* push = new QPushButton(QStringLiteral("ตกลง"), &f);
    auto* tool = new QToolButton(&f);
    tool->setFocusPolicy(Qt::StrongFocus);
    auto* check = new QCheckBox(QStringLiteral("Preview"), &f);
    auto* last = new QLineEdit(&f);
    for (QWidget* w : std::initializer_list<QWidget*>{text, combo, list, push, tool, check, last}) layout->addWidget(w);
    int pushed = 0, tooled = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++pushed; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++tooled; });
    ASSERT_TRUE(formstest::showActive(&f));

    struct Step {
        QWidget* from;
        QWidget* focusAfter;
    } steps[] = {{text, combo}, {combo, list}, {list, push}, {push, push}, {tool, tool}};
    for (const Step& s : steps) {
        s.from->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        vw::forms::settleFocus();
        EXPECT_EQ(QApplication::focusWidget(), s.focusAfter) << s.from->metaObject()->className();
    }
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(tooled, 1);
    // The keypad's Enter is Enter too; a check box is not pressed by it.
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Enter, Qt::KeypadModifier);
    vw::forms::settleFocus();
    EXPECT_FALSE(check->isChecked());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    vw::forms::settleFocus();
    EXPECT_TRUE(combo->hasFocus());
}

// A dialog larger than the screen lies inside it, and its controls scroll instead of being
// cut: the one at its far corner can still be reached and pressed.
TEST(FormConventions, ADialogLargerThanTheScreenFitsAndScrolls) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Dialog d;
    d.setWindowTitle(QStringLiteral("ฉลาก"));
    d.resize(area.width() + 400, area.height() + 300);
    auto* corner = new QPushButton(QStringLiteral("ตกลง"), &d);
    corner->setGeometry(d.width() - 120, d.height() - 40, 100, 30);
    auto* hidden = new QLineEdit(&d);
    hidden->hide();
    int pressed = 0;
    QObject::connect(corner, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(formstest::showActive(&d));
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().x() << "," << d.frameGeometry().y();
    auto* scroll = d.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isAncestorOf(corner));
    EXPECT_TRUE(hidden->isHidden());  // a hidden control stays hidden
    scroll->ensureWidgetVisible(corner);
    QApplication::processEvents();
    const QRect inView(corner->mapTo(scroll->viewport(), QPoint(0, 0)), corner->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);

    // A dialog that fits is left as it is.
    Dialog small;
    small.resize(300, 200);
    small.show();
    QApplication::processEvents();
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(small.size(), QSize(300, 200));
}

// A failure of one field says which box holds it, by the label the user reads beside it;
// a form that names no boxes, or a field it does not show, gets the failure as it stands.
TEST(FormConventions, AFieldsFailureNamesItsBox) {
    applyFormConventions();
    Form f;
    f.resize(500, 200);
    auto* lotLabel = new QLabel(QStringLiteral("Lot.No."), &f);
    lotLabel->setGeometry(10, 10, 100, 24);
    auto* lot = new QLineEdit(&f);
    lot->setObjectName(QStringLiteral("Text(4)"));
    lot->setGeometry(120, 10, 200, 24);
    auto* above = new QLabel(QStringLiteral("หน่วยนับ"), &f);
    above->setGeometry(120, 50, 100, 20);
    auto* unit = new QLineEdit(&f);
    unit->setObjectName(QStringLiteral("Combo(9)"));
    unit->setGeometry(120, 72, 200, 24);
    setFieldBoxes(&f, {{QStringLiteral("dlotno"), QStringLiteral("Text(4)")}, {QStringLiteral("dexpand1"), QStringLiteral("Combo(9)")}});
    ASSERT_TRUE(formstest::showActive(&f));
    EXPECT_EQ(captionOfBox(lot), QStringLiteral("Lot.No."));
    EXPECT_EQ(captionOfBox(unit), QStringLiteral("หน่วยนับ"));

    RecordingSink sink;
    ScopedMessageSink use(sink);
    const QString tooLong = QStringLiteral("ข้อความที่ใส่ยาวเกินกว่าที่เก็บได้ [ข้อผิดพลาด 3163]");
    struct Case {
        QString field;
        QString shown;
    } cases[] = {
        {QStringLiteral("DLOTNO"), QStringLiteral("ช่อง \"Lot.No.\": ") + tooLong},
        {QStringLiteral("dexpand1"), QStringLiteral("ช่อง \"หน่วยนับ\": ") + tooLong},
        {QStringLiteral("dname"), tooLong},
        {QString(), tooLong},
    };
    for (const Case& c : cases) {
        sink.clear();
        vw::step([&] { throw vw::Error(3163, tooLong, c.field); });
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.texts()[0], c.shown) << c.field.toStdString();
    }
    // A text that names the column itself names the box in its place, never the column.
    sink.clear();
    vw::step([&] { vw::db::raiseJetField(3314, QStringLiteral("dlotno"), QStringLiteral("vantrel.dlotno")); });
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("ช่อง \"Lot.No.\" ต้องมีข้อมูล"))) << sink.texts()[0].toStdString();
    EXPECT_FALSE(sink.texts()[0].contains(QStringLiteral("dlotno"))) << sink.texts()[0].toStdString();
}

namespace {

class CountingForm : public Form {
public:
    explicit CountingForm(int* loads) {
        ++*loads;
        setWindowTitle(QStringLiteral("ลงข้อมูล Vantrel ยา"));
    }
    void formActivate() override { ++activations; }
    int activations = 0;
};

}  // namespace

TEST(FormConventions, MaximisedChildWithoutCloseBoxOneInstancePerForm) {
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    ASSERT_TRUE(formstest::showActive(&main));

    int loadsA = 0, loadsB = 0;
    auto makeA = [&] { return new CountingForm(&loadsA); };
    auto makeB = [&] { return new CountingForm(&loadsB); };
    auto* a = static_cast<CountingForm*>(showMdiChild(area, QStringLiteral("frmVantrel"), makeA));
    QCoreApplication::processEvents();
    QMdiSubWindow* sw = subWindowOf(a);
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->isMaximized());
    EXPECT_FALSE(sw->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(sw->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(sw->systemMenu(), nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("frmVantrel"));
    EXPECT_EQ(sw->windowTitle(), QStringLiteral("ลงข้อมูล Vantrel ยา"));
    EXPECT_EQ(a->activations, 1);

    // The same form again: shown, not loaded again.
    EXPECT_EQ(showMdiChild(area, QStringLiteral("frmVantrel"), makeA), a);
    EXPECT_EQ(loadsA, 1);
    EXPECT_EQ(a->activations, 1);

    auto* b = static_cast<CountingForm*>(showMdiChild(area, QStringLiteral("frmPharm"), makeB));
    QCoreApplication::processEvents();
    EXPECT_EQ(b->activations, 1);
    showMdiChild(area, QStringLiteral("frmVantrel"), makeA);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->activations, 2);

    // A message box taking the activation away and back is no new activation.
    msgBox(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(a->activations, 2);

    // Hidden and shown again: activated again, not loaded again.
    hideForm(a);
    QCoreApplication::processEvents();
    showMdiChild(area, QStringLiteral("frmVantrel"), makeA);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->activations, 3);
    EXPECT_EQ(loadsA, 1);

    // Unloaded, it is loaded afresh next time.
    QPointer<QWidget> old(a);
    a->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(findMdiChild(area, QStringLiteral("frmVantrel")), nullptr);
    showMdiChild(area, QStringLiteral("frmVantrel"), makeA);
    EXPECT_EQ(loadsA, 2);
}

namespace {

// A child form of one box (or of a frame with a box and a box below it).
QWidget* boxForm(const QString& box, bool enabled = true, bool framed = false) {
    auto* f = new Form;
    auto* layout = new QVBoxLayout(f);
    QWidget* holder = f;
    if (framed) {
        holder = new QWidget(f);
        holder->setObjectName(QStringLiteral("data"));
        holder->setLayout(new QVBoxLayout);
        layout->addWidget(holder);
    }
    auto* e = new QLineEdit(holder);
    e->setObjectName(box);
    e->setEnabled(enabled);
    holder->layout()->addWidget(e);
    if (framed) layout->addWidget(new QLineEdit(f));
    return f;
}

struct MainWithArea {
    MainWithArea() {
        area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1000, 700);
    }
    QMdiSubWindow* sub(const char* name) const { return subWindowOf(findMdiChild(area, QLatin1String(name))); }
    QMainWindow main;
    QMdiArea* area;
};

}  // namespace

// A child shown while the main window waits for the activation a closed dialog gives back
// (the settings form hidden for the layout editor, then another screen opened) stays
// maximised and in front: the focus Qt gives back does not bring the other children forward.
TEST(FormConventions, AChildShownWhileTheMainWindowIsInactiveStaysInFront) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    MainWithArea m;
    ASSERT_TRUE(formstest::showActive(&m.main));
    showMdiChild(m.area, QStringLiteral("FrmConstant"), [] { return boxForm(QStringLiteral("Text(6)")); });
    settleFocus();
    m.main.findChild<QLineEdit*>(QStringLiteral("Text(6)"))->setFocus();
    settleFocus();
    {
        QDialog modal;  // the caption editor, opened and closed
        modal.setWindowModality(Qt::ApplicationModal);
        ASSERT_TRUE(formstest::showActive(&modal));
    }
    QCoreApplication::processEvents();
    hideForm(findMdiChild(m.area, QStringLiteral("FrmConstant")));
    showMdiChild(m.area, QStringLiteral("frmEditRpt"), [] { return boxForm(QStringLiteral("Combo(0)")); });
    QCoreApplication::processEvents();
    // A screen whose boxes are all off until Add.
    showMdiChild(m.area, QStringLiteral("frmVantrelExt"), [] { return boxForm(QStringLiteral("Text(0)"), false); });
    settleFocus();
    QTest::qWait(20);
    settleFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.main));
    settleFocus();

    EXPECT_EQ(m.area->activeSubWindow(), m.sub("frmVantrelExt"));
    EXPECT_TRUE(m.sub("frmVantrelExt")->isMaximized());
    EXPECT_EQ(m.sub("frmVantrelExt")->size(), m.area->viewport()->size());
    EXPECT_FALSE(m.sub("FrmConstant")->isVisible());
}

// The focus in a box that its form's command disables (Cancel on the entry frame), with a
// message shown meanwhile, stays in that form: the drug form open behind does not come forward.
TEST(FormConventions, TheFocusOfABoxItsFormDisablesStaysInThatForm) {
    formstest::FocusTakingSink sink;
    ScopedMessageSink use(sink);
    MainWithArea m;
    ASSERT_TRUE(formstest::showActive(&m.main));
    showMdiChild(m.area, QStringLiteral("frmPharm"), [] { return boxForm(QStringLiteral("sText(0)")); });
    showMdiChild(m.area, QStringLiteral("frmVantrel"), [] { return boxForm(QStringLiteral("Ed(1)"), true, true); });
    settleFocus();
    auto* date = m.main.findChild<QLineEdit*>(QStringLiteral("Ed(1)"));
    date->setFocus();
    settleFocus();

    m.main.findChild<QWidget*>(QStringLiteral("data"))->setEnabled(false);
    msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย"));  // any box shown after, taking the activation
    settleFocus();
    EXPECT_EQ(m.area->activeSubWindow(), m.sub("frmVantrel"));
    EXPECT_TRUE(m.sub("frmVantrel")->isMaximized());
    QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f && m.sub("frmVantrel")->isAncestorOf(f)) << (f ? f->objectName().toStdString() : "none");
    // Typing goes to no box of the drug form.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    EXPECT_EQ(m.main.findChild<QLineEdit*>(QStringLiteral("sText(0)"))->text(), QString());
}

// A child that closes gives the front to the one used just before it: the repack screen
// again after the settings form, not the drug form opened first.
TEST(FormConventions, AClosingChildGivesTheFrontToTheOneUsedBeforeIt) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    MainWithArea m;
    ASSERT_TRUE(formstest::showActive(&m.main));
    for (const char* name : {"frmPharm", "frmGeneralTable", "frmVantrel"})
        showMdiChild(m.area, QLatin1String(name),
                     [name] { return boxForm(QLatin1String(name) + QStringLiteral("Box")); });
    showMdiChild(m.area, QStringLiteral("FrmConstant"), [] { return boxForm(QStringLiteral("Text(6)")); });
    settleFocus();
    unloadForm(findMdiChild(m.area, QStringLiteral("FrmConstant")));
    settleFocus();
    EXPECT_EQ(m.area->activeSubWindow(), m.sub("frmVantrel"));
    EXPECT_TRUE(m.sub("frmVantrel")->isMaximized());
}

// A click on what takes no focus in a child form (a toolbar button such as Cancel, a label,
// the form's background) leaves the focus in its box, as on the original screens: the box's
// lost-focus check does not run for it.
TEST(FormConventions, AClickOnWhatTakesNoFocusLeavesTheFocusInItsBox) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    MainWithArea m;
    ASSERT_TRUE(formstest::showActive(&m.main));
    QToolButton* cancel = nullptr;
    QLabel* label = nullptr;
    showMdiChild(m.area, QStringLiteral("frmVantrel"), [&] {
        QWidget* f = boxForm(QStringLiteral("Ed(1)"));
        cancel = new QToolButton(f);
        cancel->setFocusPolicy(Qt::NoFocus);
        label = new QLabel(QStringLiteral("วันที่บรรจุ"), f);
        f->layout()->addWidget(cancel);
        f->layout()->addWidget(label);
        return f;
    });
    settleFocus();
    auto* date = m.main.findChild<QLineEdit*>(QStringLiteral("Ed(1)"));
    int lost = 0;
    QObject::connect(BoxEvents::of(date), &BoxEvents::lostFocus, [&] { ++lost; });
    date->setFocus();
    settleFocus();
    for (QWidget* w : {static_cast<QWidget*>(cancel), static_cast<QWidget*>(label),
                       findMdiChild(m.area, QStringLiteral("frmVantrel"))}) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        settleFocus();
        EXPECT_EQ(QApplication::focusWidget(), date) << w->metaObject()->className();
    }
    EXPECT_EQ(lost, 0);
}

TEST(FormConventions, AModalWindowMinimisedByTheWindowManagerShowsAgain) {
    applyFormConventions();
    const auto minimise = [](QWidget* w) {
        // What the window manager's minimise button reports to the application.
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        QTest::qWait(20);
    };
    Dialog modal;
    modal.setWindowTitle(QStringLiteral("ข้อมูลผู้ใช้"));
    modal.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(formstest::showActive(&modal));
    minimise(&modal);
    EXPECT_FALSE(modal.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(modal.isVisible());
    modal.hide();

    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(QStringLiteral("รหัสนี้มีอยู่แล้ว ไม่สามารถเพิ่มใหม่ได้"));
    box.show();
    QCoreApplication::processEvents();
    minimise(&box);
    EXPECT_FALSE(box.windowState() & Qt::WindowMinimized);
    box.hide();

    // A window that blocks nothing may be minimised.
    QWidget plain;
    plain.show();
    QCoreApplication::processEvents();
    minimise(&plain);
    EXPECT_TRUE(plain.windowState() & Qt::WindowMinimized);
}
