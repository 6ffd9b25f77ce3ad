#include "platform/core/steps.h"
#include "platform/forms/qt_message_sink.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vw;
using vw::forms::QtMessageSink;

TEST(QtMessageSink, LineBreaksOfTheTextsBecomeOneBreakEach) {
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("a\n\rb"), QStringLiteral("a\nb")},  // the texts' own order: line feed first
        {QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\rb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\n\r\n\rb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("no break"), QStringLiteral("no break")},
    };
    for (const auto& c : cases) EXPECT_EQ(forms::normalizeLineBreaks(c.in), c.out) << c.in.toStdString();
}

TEST(QtMessageSink, BoxHasEmptyTitleTheAskedButtonsAndTheFirstAsDefault) {
    const QString text = QStringLiteral("ไม่มีข้อมูลในการ previewpicture\n\rกรุณาไปที่หน้าพิมพ์สติกเกอร์และสั่งพิมพ์เพื่อสร้างข้อมูลก่อน");
    auto ok = QtMessageSink::makeBox(text, MsgButtons::Ok, MsgIcon::None, QString());
    EXPECT_EQ(ok->windowTitle().trimmed(), QString());
    EXPECT_EQ(ok->text(), QStringLiteral("ไม่มีข้อมูลในการ previewpicture\nกรุณาไปที่หน้าพิมพ์สติกเกอร์และสั่งพิมพ์เพื่อสร้างข้อมูลก่อน"));
    EXPECT_EQ(ok->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(ok->textFormat(), Qt::PlainText);

    auto yesNo = QtMessageSink::makeBox(QStringLiteral("ต้องการลบรายการนี้"), MsgButtons::YesNo, MsgIcon::None, {});
    EXPECT_EQ(yesNo->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(yesNo->defaultButton(), yesNo->button(QMessageBox::Yes));

    auto okCancel = QtMessageSink::makeBox(QStringLiteral("x"), MsgButtons::OkCancel, MsgIcon::None, {});
    EXPECT_EQ(okCancel->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(okCancel->defaultButton(), okCancel->button(QMessageBox::Ok));

    auto titled = QtMessageSink::makeBox(QStringLiteral("x"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("T"));
    EXPECT_EQ(titled->windowTitle(), QStringLiteral("T"));
}

TEST(QtMessageSink, AnswersFollowTheButtonOrTheBoxClosedWithoutOne) {
    EXPECT_EQ(QtMessageSink::answerFor(QMessageBox::Yes, MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(QtMessageSink::answerFor(QMessageBox::No, MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(QtMessageSink::answerFor(QMessageBox::Ok, MsgButtons::OkCancel), MsgAnswer::Ok);
    EXPECT_EQ(QtMessageSink::answerFor(QMessageBox::Cancel, MsgButtons::OkCancel), MsgAnswer::Cancel);
    // Closed by the window's own close: never an accidental OK or Yes.
    EXPECT_EQ(QtMessageSink::answerFor(0, MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(QtMessageSink::answerFor(0, MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(QtMessageSink::answerFor(0, MsgButtons::Ok), MsgAnswer::Ok);
}

TEST(RecordingSinkInForms, RecordsTextsAndAnswersFromTheScript) {
    RecordingSink sink;
    ScopedMessageSink use(sink);
    sink.script({MsgAnswer::Yes, MsgAnswer::Cancel});
    EXPECT_EQ(msgBox(QStringLiteral("กรุณาใส่วันที่ด้วย")), MsgAnswer::Ok);
    EXPECT_EQ(msgBox(QStringLiteral("ต้องการป้อนวันที่หรือไม่"), MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(msgBox(QStringLiteral("ต้องการลบรายการวานเทรลนี้หรือไม่"), MsgButtons::OkCancel), MsgAnswer::Cancel);
    // Unscripted questions get the cautious answer.
    EXPECT_EQ(msgBox(QStringLiteral("ต้องการลบรายการนี้"), MsgButtons::YesNo), MsgAnswer::No);
    ASSERT_EQ(sink.count(), 4);
    EXPECT_EQ(sink.entries()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sink.entries()[0].title, QString());
}
