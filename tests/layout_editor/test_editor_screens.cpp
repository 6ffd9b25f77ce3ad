#include "layout_editor/frm_edit_rpt.h"
#include "platform/forms/conventions.h"
#include "platform/forms/form.h"
#include "platform/forms/preview_box.h"
#include "platform/forms/toolbar.h"
#include "resources/factory_layouts.h"
#include "schema_and_helpers/schema_checks.h"
#include "settings/frm_constant.h"
#include "shell/main_window.h"
#include "shell/shell_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// The layout editor in the main window on the screens a pharmacy has. The offscreen
// platform is given the screen's size by ctest (see CMakeLists.txt), and --screen=WxH says
// which size that is.
namespace {

using vw::layout_editor::frmEditRpt;
using vw::shell::frmMain;

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// What of a widget can be seen: its place on the screen cut by every widget it lies in.
QRect shownPart(const QWidget* w) {
    QRect r = onScreen(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) r &= onScreen(p);
    return r;
}

class EditorScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QString size;
        for (const QString& a : QCoreApplication::arguments())
            if (a.startsWith(QLatin1String("--screen="))) size = a.mid(9);
        if (size.isEmpty()) GTEST_SKIP() << "run by ctest, which gives the screen its size";
        const QStringList wh = size.split(u'x');
        ASSERT_EQ(wh.size(), 2);
        screen = QGuiApplication::primaryScreen();
        ASSERT_EQ(screen->geometry().size(), QSize(wh[0].toInt(), wh[1].toInt())) << "the platform took no screen size";
        // The faces, application font and frame style the program itself starts with: they
        // decide how tall the boxes are.
        vw::forms::applyFormConventions();
        frmMain::screens()[QStringLiteral("FrmConstant")] = [](frmMain& w) {
            vw::settings::ShowSettingsForm(w.area());
        };
        vw::layout_editor::InstallLayoutEditor();
    }
    void TearDown() override {
        ShellTest::TearDown();
        frmMain::screens().erase(QStringLiteral("FrmConstant"));
        vw::settings::FrmConstant::layoutEditorOpener() = nullptr;
    }
    // The road a pharmacist takes: the main window, Settings, "ปรับแต่งฉลากแบบที่ 2".
    frmEditRpt* openEditor() {
        sql(QStringLiteral("UPDATE constant1 SET expnum4 = 1, expnum1 = 2"));
        EXPECT_TRUE(Vantrel_Module::OpenMainDatabase());
        Vantrel_Module::RunSchemaChecks();
        vw::delivered::writeFactorySheets(Vantrel_Module::SharedDatabase);
        Vantrel_Module::LoginLevel = 2;
        main = vw::shell::ShowMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        main->item(QStringLiteral("Sub3(0)"))->trigger();
        QApplication::processEvents();
        auto* settings = qobject_cast<vw::settings::FrmConstant*>(
            vw::forms::findMdiChild(main->area(), QStringLiteral("FrmConstant")));
        if (!settings) return nullptr;
        QTest::mouseClick(settings->CMD(2), Qt::LeftButton);
        QApplication::processEvents();
        return qobject_cast<frmEditRpt*>(vw::forms::findMdiChild(main->area(), QStringLiteral("frmEditRpt")));
    }
    // Every control shown on the editor lies whole on the screen and is not cut by the form,
    // but for what scrolls in the preview's own area.
    void expectEveryControlReachable(frmEditRpt* f, const char* where) {
        const QRect screenArea = screen->availableGeometry();
        int seen = 0;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->width() == 0) continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
                !qobject_cast<QListWidget*>(w) && !qobject_cast<QLabel*>(w))
                continue;
            if (qobject_cast<vw::forms::PreviewLabel*>(w)) continue;
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
            ++seen;
            const std::string name =
                where + std::string(": ") + w->objectName().toStdString() + " " + w->metaObject()->className();
            EXPECT_TRUE(screenArea.contains(onScreen(w))) << name;
            EXPECT_EQ(shownPart(w), onScreen(w)) << name << " is cut";
            if (qobject_cast<QLabel*>(w)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << name << ": its text is cut";
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8) << name << ": its text is cut";
            }
        }
        EXPECT_GT(seen, 10) << where;
    }

    QScreen* screen = nullptr;
    frmMain* main = nullptr;
};

TEST_F(EditorScreenTest, EveryControlAndThePreviewCanBeReached) {
    frmEditRpt* f = openEditor();
    ASSERT_NE(f, nullptr) << sink.texts().join(u'|').toStdString();
    ASSERT_TRUE(vw::forms::subWindowOf(f)->isMaximized());
    EXPECT_TRUE(screen->availableGeometry().contains(main->frameGeometry()));
    EXPECT_TRUE(screen->availableGeometry().contains(onScreen(f)));
    for (int b = 1; b <= 5; ++b) EXPECT_TRUE(f->Toolbar->buttonWidget(b)->isVisible()) << "toolbar button " << b;

    // The preview: a large part of it in view, whatever the page.
    vw::forms::PreviewBox* box = f->PreviewPicture(0);
    auto previewShown = [&] { return shownPart(box); };
    EXPECT_GE(previewShown().height(), 300);
    EXPECT_GE(previewShown().width(), 320);
    expectEveryControlReachable(f, "browse");

    // A stored layout on each page, with the copy frame and the help panel open.
    f->Combo(0)->setCurrentIndex(f->Combo(0)->findText(QStringLiteral("0001")));
    f->Combo_Click(0);
    expectEveryControlReachable(f, "page 1");
    const QRect previewOnPage1 = previewShown();
    QTest::mouseClick(f->Command1(4), Qt::LeftButton);
    expectEveryControlReachable(f, "page 2");
    EXPECT_EQ(previewShown(), previewOnPage1) << "the preview stays put";
    QTest::mouseClick(f->Command1(9), Qt::LeftButton);
    expectEveryControlReachable(f, "page 3");
    EXPECT_EQ(previewShown(), previewOnPage1);
    QTest::mouseClick(f->Command1(5), Qt::LeftButton);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_TRUE(f->DispHelp->isVisible());
    expectEveryControlReachable(f, "help panel");
    // The captions list is disabled, so it cannot be scrolled sideways to a caption cut.
    EXPECT_LE(f->List1(1)->sizeHintForColumn(0), f->List1(1)->viewport()->width());
    QTest::mouseClick(f->Command3(1), Qt::LeftButton);
    QTest::mouseClick(f->Command1(1), Qt::LeftButton);
    ASSERT_TRUE(f->GetVantrel->isVisible());
    expectEveryControlReachable(f, "copy frame");
    QTest::mouseClick(f->Command1(3), Qt::LeftButton);
    f->Toolbar_ButtonClick(4);

    // An A4 custom sheet of the factory layouts: every sticker drawn can be scrolled to.
    const QString batchRow = QStringLiteral(
        "INSERT INTO printpack (dcode, dname, dlotno, dproduce, dpack, dexp) "
        "VALUES ('PARA500', 'พาราเซตามอล 500 มก.', 'L6701A', '25670101', '25670115', '25690101')");
    sql(batchRow);
    f->Combo(0)->setCurrentIndex(f->Combo(0)->findText(QStringLiteral("0003")));
    f->Combo_Click(0);
    ASSERT_TRUE(f->Custom->isChecked());
    QTest::mouseClick(f->Command1(0), Qt::LeftButton);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    QScrollArea* area = nullptr;
    for (QWidget* p = box->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(area, nullptr) << "a sheet larger than its place scrolls";
    int drawn = 0;
    for (int i = 1; i <= 120; ++i) {
        if (box->label(i)->isHidden()) continue;
        ++drawn;
        EXPECT_TRUE(box->rect().contains(box->label(i)->geometry())) << "label " << i << " lies past the scrolling";
    }
    EXPECT_GT(drawn, 6);
    if (box->width() > area->viewport()->width()) {
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    }
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const vw::forms::PreviewLabel* farthest = nullptr;
    for (int i = 1; i <= 120; ++i) {
        const vw::forms::PreviewLabel* l = box->label(i);
        if (!l->isHidden() && (!farthest || l->geometry().bottomRight().manhattanLength() >
                                                farthest->geometry().bottomRight().manhattanLength()))
            farthest = l;
    }
    ASSERT_NE(farthest, nullptr);
    EXPECT_TRUE(previewShown().contains(onScreen(farthest))) << "the last sticker scrolled into view";
}

}  // namespace
