#include "platform/core/steps.h"
#include "platform/forms/qt_message_sink.h"
#include "platform/forms/translation.h"

#include "forms_fixture.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTest>
#include <QTimer>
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

// Qt has no Thai of its own: the buttons read Thai only through the application's translation.
TEST(QtMessageSink, ButtonsReadThaiOnceTheTranslationIsLoaded) {
    ASSERT_TRUE(forms::installQtTranslation());
    struct Case {
        MsgButtons buttons;
        std::vector<std::pair<QMessageBox::StandardButton, QString>> texts;
    } cases[] = {
        {MsgButtons::Ok, {{QMessageBox::Ok, QStringLiteral("ตกลง")}}},
        {MsgButtons::OkCancel, {{QMessageBox::Ok, QStringLiteral("ตกลง")}, {QMessageBox::Cancel, QStringLiteral("ยกเลิก")}}},
        {MsgButtons::YesNo, {{QMessageBox::Yes, QStringLiteral("ใช่")}, {QMessageBox::No, QStringLiteral("ไม่ใช่")}}},
        {MsgButtons::YesNoCancel,
         {{QMessageBox::Yes, QStringLiteral("ใช่")}, {QMessageBox::No, QStringLiteral("ไม่ใช่")},
          {QMessageBox::Cancel, QStringLiteral("ยกเลิก")}}},
    };
    for (const Case& c : cases) {
        auto box = QtMessageSink::makeBox(QStringLiteral("x"), c.buttons, MsgIcon::None, {});
        for (const auto& [which, text] : c.texts) {
            ASSERT_TRUE(box->button(which));
            EXPECT_EQ(box->button(which)->text().remove(u'&'), text);
        }
    }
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

// The DOS import's dialog: Qt's own, in Thai, naming the kind of file, and finding the DOS
// edition's upper-case names by a lower-case pattern.
TEST(QtMessageSink, FileDialogSpeaksThaiAndMatchesNamesWithoutRegardToCase) {
    ASSERT_TRUE(forms::installQtTranslation());
    vwtest::TempFolder folder;
    for (const char* name : {"VANTREL2.DBF", "drugs.dbf", "notes.txt"}) {
        QFile f(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = QStringLiteral("แฟ้มที่ต้องการดึงข้อมูล");
    r.directory = folder.path();
    r.filter = QStringLiteral("แฟ้มข้อมูล DOS (*.dbf)");
    auto d = QtMessageSink::makeFileDialog(r);
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));

    const auto label = [&](const char* name) {
        auto* l = d->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text().remove(u'&') : QStringLiteral("(none)");
    };
    EXPECT_EQ(label("lookInLabel"), QStringLiteral("ค้นหาใน:"));
    EXPECT_EQ(label("fileNameLabel"), QStringLiteral("ชื่อแฟ้ม:"));
    EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("ชนิดแฟ้ม:"));
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove(u'&'), QStringLiteral("เปิด"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("ยกเลิก"));

    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex dir = model->index(folder.path());
    const auto shown = [&] {
        QStringList names;
        for (int i = 0; i < model->rowCount(dir); ++i) {
            const QModelIndex ix = model->index(i, 0, dir);
            if (model->flags(ix) & Qt::ItemIsEnabled) names << model->fileName(ix);
        }
        names.sort();
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), (QStringList{QStringLiteral("VANTREL2.DBF"), QStringLiteral("drugs.dbf")}), 5000);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
}

// A box or dialog opens over the window the user works in: a window that a modal dialog owns
// (the report window of the repack report dialog) is not blocked by it, and gets the
// activation back when the dialog closes; any other window under a modal dialog is passed
// over for the dialog.
TEST(QtMessageSink, DialogsOpenOverTheWindowInUseEvenAboveAModalDialog) {
    QWidget main;
    main.setObjectName(QStringLiteral("frmMain"));
    main.resize(600, 400);
    ASSERT_TRUE(formstest::showActive(&main));
    EXPECT_EQ(forms::dialogParent(), &main);

    QDialog modal(&main);
    modal.setObjectName(QStringLiteral("frmReport"));
    modal.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(formstest::showActive(&modal));
    EXPECT_EQ(forms::dialogParent(), &modal);

    QWidget report(&modal, Qt::Window);
    report.setObjectName(QStringLiteral("ReportPreview"));
    report.resize(500, 300);
    ASSERT_TRUE(formstest::showActive(&report));
    // The activation the modal dialog's showing gave may come after.
    const auto activate = [&] {
        return QTest::qWaitFor([&] {
            report.activateWindow();
            return report.isActiveWindow();
        });
    };
    ASSERT_TRUE(activate());
    EXPECT_EQ(forms::dialogParent(), &report);

    // The real dialogs take that parent.
    QtMessageSink sink;
    QStringList parents;
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            parents << (d && d->parentWidget() ? d->parentWidget()->objectName() : QStringLiteral("none"));
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
        });
    };
    closeWhenShown();
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    EXPECT_EQ(sink.fileDialog(save), QString());
    ASSERT_TRUE(activate());
    closeWhenShown();
    sink.message(QStringLiteral("บันทึกแล้ว"), MsgButtons::Ok, MsgIcon::None, {});
    EXPECT_EQ(parents, (QStringList{QStringLiteral("ReportPreview"), QStringLiteral("ReportPreview")}));
}
