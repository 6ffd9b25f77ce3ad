#include "forms_fixture.h"
#include "platform/core/steps.h"
#include "platform/forms/conventions.h"
#include "platform/forms/preview_box.h"

using namespace vw;
using namespace vw::forms;

namespace {

double testDpi() {
    const QByteArray v = qgetenv("VW_TEST_DPI");
    return v.isEmpty() ? 96.0 : v.toDouble();
}

}  // namespace

TEST(PreviewBoxPlacement, LabelsGivenInTwipsOrMillimetresLandOnTheExpectedPixels) {
    const double dpi = testDpi();
    PreviewBox box;
    box.resize(900, 700);
    ASSERT_EQ(box.logicalDpiX(), dpi);
    ASSERT_EQ(box.logicalDpiY(), dpi);
    const QPoint origin = box.contentsRect().topLeft();

    struct Case {
        ScaleMode unit;
        double left, top, width, height;
        QRect at96, at144;  // pixels from the box's inner corner
    } cases[] = {
        // Item left 10 mm at 80 twips per millimetre on the first sticker, 11 mm wide.
        {ScaleMode::Twips, 800, 1920, 880, 450, {53, 128, 59, 30}, {80, 192, 88, 45}},
        // The same item on the sticker 43 mm across.
        {ScaleMode::Twips, 800 + 3440, 2640, 880, 450, {283, 176, 59, 30}, {424, 264, 88, 45}},
        // Item 1 of the fourth sticker of a custom grid: (47, 34) mm, 30 x 5 mm.
        {ScaleMode::Millimetres, 47, 34, 30, 5, {178, 129, 113, 19}, {266, 193, 170, 28}},
        {ScaleMode::Millimetres, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        box.setScaleMode(c.unit);
        PreviewLabel* l = box.label(61);
        l->setLeft(c.left);
        l->setTop(c.top);
        l->setLabelWidth(c.width);
        l->setLabelHeight(c.height);
        QRect expected = dpi == 144 ? c.at144 : c.at96;
        expected.translate(origin);
        EXPECT_EQ(l->geometry(), expected) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(l->left(), c.left);
        EXPECT_DOUBLE_EQ(l->labelHeight(), c.height);
    }
    // The pure conversion at both densities.
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(toTwips(25.4, ScaleMode::Millimetres), 144), 144);
    EXPECT_NEAR(toTwips(10, ScaleMode::Millimetres), 566.929, 0.001);
}

TEST(PreviewBox, PoolOfLabelsAllAlikeAtFirst) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    PreviewBox box;
    box.setObjectName(QStringLiteral("Preview1"));
    EXPECT_EQ(box.labelCount(), 120);
    for (int i : {1, 60, 120}) {
        PreviewLabel* l = box.findChild<PreviewLabel*>(QStringLiteral("F1(%1)").arg(i));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l, box.label(i));
        EXPECT_FALSE(l->isVisibleTo(&box));
        EXPECT_DOUBLE_EQ(l->widthTwips(), 2670);
        EXPECT_DOUBLE_EQ(l->heightTwips(), 450);
        EXPECT_EQ(l->caption(), QString());
        EXPECT_FALSE(l->wordWrap());
    }
    // Past the pool: the step reports error 340 and the next step runs.
    int failed = runSteps({[&] { box.label(121)->setVisible(true); }, [&] { box.label(0)->setCaption(QStringLiteral("x")); },
                           [&] { box.label(120)->setCaption(QStringLiteral("ok")); }});
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(sink.texts(), (QStringList{vw::runtimeDescription(vw::err::ControlArrayElement, QStringLiteral("121")),
                                         vw::runtimeDescription(vw::err::ControlArrayElement, QStringLiteral("0"))}));
    EXPECT_EQ(box.label(120)->caption(), QStringLiteral("ok"));
}

TEST(PreviewBox, LabelsKeepWhatADrawingGaveThemUntilTheNextChangesIt) {
    PreviewBox box;
    box.setScaleMode(ScaleMode::Millimetres);
    PreviewLabel* l = box.label(3);
    l->setVisible(true);
    l->setLeft(5);
    l->setTop(6);
    l->setLabelWidth(30);
    l->setCaption(QStringLiteral("พาราเซตามอล 500 มก."));
    box.hideLabels();
    EXPECT_FALSE(l->isVisibleTo(&box));
    EXPECT_EQ(l->caption(), QStringLiteral("พาราเซตามอล 500 มก."));  // hiding keeps the caption

    // The next drawing works in twips and sets only the place: the size stays.
    box.setScaleMode(ScaleMode::Twips);
    l->setVisible(true);
    l->setLeft(800);
    EXPECT_NEAR(l->labelWidth(), 30 * kTwipsPerMillimetre, 1e-9);
    EXPECT_NEAR(l->top(), 6 * kTwipsPerMillimetre, 1e-9);
    EXPECT_DOUBLE_EQ(l->left(), 800);
}

TEST(PreviewBox, FontsStayInPointsWithTheFourStyles) {
    installFontSubstitutions();
    PreviewBox box;
    PreviewLabel* l = box.label(1);
    l->setFontName(QStringLiteral("MS Sans Serif"));
    l->setFontSize(14.25);
    l->setFontBold(true);
    l->setFontItalic(false);
    l->setFontUnderline(true);
    l->setFontStrikethru(false);
    EXPECT_EQ(l->fontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(l->fontSize(), 14.25);
    EXPECT_TRUE(l->fontBold());
    EXPECT_FALSE(l->fontItalic());
    EXPECT_TRUE(l->fontUnderline());
    EXPECT_FALSE(l->fontStrikethru());
    // A scale change leaves the size in points.
    box.setScaleMode(ScaleMode::Millimetres);
    EXPECT_DOUBLE_EQ(l->fontSize(), 14.25);
    // A size the label refuses is an error and the size stays.
    EXPECT_EQ(formstest::errorOf([&] { l->setFontSize(0); }), 380);
    EXPECT_EQ(formstest::errorOf([&] { l->setFontSize(-3); }), 380);
    EXPECT_DOUBLE_EQ(l->fontSize(), 14.25);
    EXPECT_EQ(formstest::errorOf([&] { l->setLabelWidth(-1); }), 380);
    if (!thaiFaceName().isEmpty()) {
        EXPECT_EQ(QFontInfo(l->font()).family(), thaiFaceName());
    }
}
