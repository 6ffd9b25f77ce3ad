// The shell under faults and as seen on screen: signals, the forms' texts and flags,
// seeding that stops half-way, and the start-up's refusals.
#include "schema_and_helpers/passwords.h"
#include "shell/frm_about.h"
#include "shell/frm_intro.h"
#include "shell/frm_startup.h"
#include "shell/main_window.h"
#include "shell/maintenance.h"
#include "shell/frm_create_short_cut.h"
#include "shell/text_fit.h"
#include "shell_fixture.h"
#include "platform/forms/conventions.h"
#include "platform/forms/scale.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <csignal>

using namespace vw::shell;

// The forms' conventions as the application sets them (the substitute Thai face, the forms'
// font, their style sheet), for one test.
struct AsTheApplicationRuns {
    // The old style sheet and font are taken in the initialiser list, which runs before the body
    // changes them.
    AsTheApplicationRuns() : sheet(qApp->styleSheet()), font(QApplication::font()) { vw::forms::applyFormConventions(); }
    // These settings belong to the whole process, so without this step the later tests would
    // measure their texts under changed fonts. The substitutions are removed name by name, because
    // restoring the font does not undo them.
    ~AsTheApplicationRuns() {
        qApp->setStyleSheet(sheet);
        QApplication::setFont(font);
        for (const QString& name : vw::forms::windowsFaceNames()) QFont::removeSubstitutions(name);
    }
    QString sheet;
    QFont font;
};

class ShellFaultTest : public ShellTest {
protected:
    // Label is the sticker printer and Office the ordinary one. Office is also the default at the
    // start, so the window's switch to Label is a visible change.
    void setPrinters() {
        fakePrinters.installed = {QStringLiteral("Label"), QStringLiteral("Office")};
        fakePrinters.defaultName = QStringLiteral("Office");
        sql(QStringLiteral("DELETE FROM setprinter"));
        sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES ('Label', 'Office')"));
    }
    // Comparing digests of the whole content reveals any changed byte. EXPECT is used because the
    // function returns a value, which ASSERT does not allow.
    QByteArray digest(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

// A logout, a shutdown or Ctrl+C ends the run as the exit item does: the ordinary printer
// is the default again.
TEST_F(ShellFaultTest, TerminationSignalsEndTheRunAndRestoreThePrinter) {
    // The handlers are installed once and must keep working through all three rounds, although the
    // fixture is rebuilt in each.
    EndOnTerminationSignals();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        TearDown();
        SetUp();
        setPrinters();
        ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
        Vantrel_Module::LoginLevel = 2;
        ASSERT_NE(ShowMainWindow(), nullptr);
        // Label must really be the default before the signal comes; otherwise finding Office
        // afterwards would prove nothing.
        ASSERT_EQ(fakePrinters.defaultName, QStringLiteral("Label"));
        ::raise(sig);
        // The end of the run may need the event loop, so the test keeps events going after the
        // signal. It waits in steps of 10 ms, at most 50 of them, and stops as soon as ended is no
        // longer 0.
        for (int i = 0; i < 50 && ended == 0; ++i) QTest::qWait(10);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(fakePrinters.defaultName, QStringLiteral("Office"));
    }
}

TEST_F(ShellFaultTest, TheLoginHasNoTitleBarButtonsAndMasksWithStars) {
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    const AsTheApplicationRuns conventions;
    auto* login = new frmStartup;
    login->show();
    QApplication::processEvents();
    // A window manager adds its buttons to any title bar it draws (openbox even to a dialog
    // that asks for none): the form draws its caption itself.
    const Qt::WindowFlags f = login->windowFlags();
    EXPECT_TRUE(f & Qt::FramelessWindowHint);
    ASSERT_NE(login->Caption, nullptr);
    EXPECT_EQ(login->Caption->text(), QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    EXPECT_TRUE(textFits(login->Caption));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("ล็อกอินเข้าระบบวานเทรล"));
    // The client area keeps its size below the caption.
    const QWidget* client = login->findChild<QWidget*>(QStringLiteral("Client"));
    ASSERT_NE(client, nullptr);
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel, and 5595 by 2145 twips
    // come to 373 by 143 pixels. The caption has to be added to the form's height, not taken from
    // this area.
    EXPECT_EQ(client->size(), QSize(vw::forms::twipsToPixelsX(5595, login), vw::forms::twipsToPixelsY(2145, login)));
    // QRect::bottom() is top plus height minus 1, so a client area that starts directly under the
    // caption passes.
    EXPECT_GE(client->y(), login->Caption->geometry().bottom());
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    login->Text(1)->setText(QStringLiteral("abc"));
    // displayText gives what is drawn, whereas text would return the typed "abc" and say nothing
    // about the mask.
    EXPECT_EQ(login->Text(1)->displayText(), QStringLiteral("***"));
}

TEST_F(ShellFaultTest, TheAboutBoxClosesOnlyThroughItsButton) {
    auto* box = new frmAbout;
    box->show();
    // A QPointer becomes null when its object is deleted, so the test can ask about the box
    // afterwards without touching freed memory.
    QPointer<frmAbout> alive(box);
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deleteLater. Sending the
    // deferred deletions explicitly makes sure that a box closed by Escape would really be gone
    // here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(box->isVisible());
    box->Command1->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Being deleted or merely hidden both count as closed; the null test comes first so that a
    // deleted box is not asked.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

// Every text of the shell's forms shows whole, with its marks above and below, in the
// substitute font.
TEST_F(ShellFaultTest, ThaiTextFitsOnEveryShellForm) {
    // The conventions come before the forms, so that the forms are built and measured with the
    // application's font.
    const AsTheApplicationRuns conventions;
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    // The order matters: the third entry is cast to frmIntro after the loop.
    std::vector<QWidget*> forms = {new frmCreateShortCut, new frmStartup, new frmIntro, new frmAbout};
    for (QWidget* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->show();
        // Left running, the intro's timer could fire while the forms are being measured and start
        // the maintenance.
        if (auto* intro = qobject_cast<frmIntro*>(form)) intro->Timer1->stop();
        for (QLabel* l : form->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            EXPECT_TRUE(textFits(l)) << l->objectName().toStdString() << ": " << l->text().toStdString();
            // A label's geometry is relative to its parent, so it is moved by the parent's place
            // in the form first. A label at (10, 5) in a frame at (20, 30) is tested at (30, 35).
            EXPECT_TRUE(form->rect().contains(l->geometry().translated(l->parentWidget()->mapTo(form, QPoint(0, 0)))))
                << l->objectName().toStdString();
        }
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            if (b->text().isEmpty()) continue;
            EXPECT_TRUE(buttonTextFits(b)) << b->objectName().toStdString();
        }
        for (QGroupBox* g : form->findChildren<QGroupBox*>())
            EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()), g->width()) << g->objectName().toStdString();
        const QString png = QDir(QStringLiteral(VW_SCREENSHOT_DIR)).filePath(form->objectName() + QStringLiteral(".png"));
        form->grab().save(png);
    }
    // The welcome text in particular: one label high was too little for it.
    auto* intro = static_cast<frmIntro*>(forms[2]);
    EXPECT_EQ(intro->Label1(0)->text(), frmIntro::WelcomeText(2, 6, 4));
    EXPECT_EQ(intro->Label1(0)->font().pointSizeF(), 14.25);
    for (QWidget* form : forms) delete form;
}

TEST_F(ShellFaultTest, ContactLinesThatAreNotTextOrTooLongStayInTheirLabels) {
    const AsTheApplicationRuns conventions;
    const QString contact = folder.file(QStringLiteral("contact.txt"));
    // An ASSERT inside the lambda leaves just the lambda. The file is closed when f goes out of
    // scope, so the bytes are written before ContactLines reads them.
    auto put = [&](const QByteArray& bytes) {
        QFile f(contact);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    QByteArray binary;
    // As 37 is odd, any 256 steps in a row give every byte value once: 0, 37, 74 and so on, with
    // step 7 wrapping from 259 to 3. The content therefore includes zero bytes and sequences that
    // are not valid UTF-8, and two empty lines are expected from it.
    for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 37) & 0xff);
    put(binary);
    EXPECT_EQ(frmAbout::ContactLines(), (QStringList{QString(), QString()}));

    // This file is readable text, but it begins with two control characters and both lines are
    // very long. The 600 Thai characters take 1800 bytes in UTF-8, while the limit checked below
    // is in QString units.
    put(QByteArray("\x01\x02") + QString(600, u'ก').toUtf8() + "\r\n" + QByteArray(1500, 'x') + "\n");
    const QStringList lines = frmAbout::ContactLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LE(lines[0].size(), frmAbout::kContactLineLength);
    EXPECT_FALSE(lines[0].contains(QChar(1)));
    auto* box = new frmAbout;
    box->show();
    // Shortening must not end in an empty label: some text has to remain, fit its label and stay
    // inside the frame.
    for (QLabel* l : {box->Label2(0), box->Label3(0)}) {
        EXPECT_FALSE(l->text().isEmpty());
        EXPECT_TRUE(textFits(l)) << l->objectName().toStdString();
        EXPECT_TRUE(box->Frame1->rect().contains(l->geometry())) << l->objectName().toStdString();
    }
    box->grab().save(QDir(QStringLiteral(VW_SCREENSHOT_DIR)).filePath(QStringLiteral("frmAbout-long-contact.png")));
    delete box;
}

// A failure half-way through the default units leaves none, and the next start adds all five.
TEST_F(ShellFaultTest, TheDefaultUnitsAreAddedAllOrNothing) {
    sql(QStringLiteral("DELETE FROM generaltable"));
    // The trigger rejects the third unit, when two have already been inserted. The count of 0
    // below therefore shows that those two were taken back, not that nothing was tried.
    sql(QStringLiteral("CREATE TRIGGER stop_third BEFORE INSERT ON generaltable WHEN NEW.ExpText0 = 'ขวด' "
                       "BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    // The error has to reach the caller, not just the sink.
    EXPECT_THROW(AddDefaultUnits(Vantrel_Module::SharedDatabase), vw::Error);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM generaltable")).toInt(), 0);
    // With the trigger gone, the same call must fill the still empty table, which shows that the
    // failed attempt left nothing that blocks another.
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("DROP TRIGGER stop_third"));
    AddDefaultUnits(Vantrel_Module::SharedDatabase);
    EXPECT_EQ(Vantrel_Module::SharedDatabase.scalar(QStringLiteral("SELECT count(*) FROM generaltable")).toInt(), 5);
}

// data.mdb matters only while the local layouts are missing.
TEST_F(ShellFaultTest, AMissingFactoryDatabaseIsReportedOnlyWhenLayoutsAreNeeded) {
    QFile::remove(folder.file(QStringLiteral("data.mdb")));
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    int shown = 0;
    RunStartupMaintenance(folder.file(QStringLiteral("data.mdb")), nullptr, [&] { ++shown; });
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(shown, 1);
    // In the first run the layouts were present, so the absent file went unmentioned. Emptying the
    // table makes the same call need it, and one message appears.
    Vantrel_Module::SharedDatabase.execute(QStringLiteral("DELETE FROM rpttable"));
    RunStartupMaintenance(folder.file(QStringLiteral("data.mdb")), nullptr, [&] { ++shown; });
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.texts()[0].startsWith(QStringLiteral("ไม่พบแฟ้ม data.mdb"))) << sink.texts()[0].toStdString();
}

// Another program's database, or an empty file, is refused with one message and left as it
// was; the start-up ends.
TEST_F(ShellFaultTest, AFileThatIsNotThisApplicationsDatabaseIsRefusedAndLeftUnchanged) {
    struct Case {
        const char* name;
        // Each case writes its own file at the database path, and runs only after the fixture has
        // been rebuilt and its database removed.
        std::function<void()> make;
    } cases[] = {
        {"another program's database",
         [&] {
             auto d = vw::db::createDatabase(dbPath());
             d.execute(QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)"));
             d.execute(QStringLiteral("INSERT INTO notes VALUES (1, 'x')"));
             d.close();
         }},
        {"an empty file",
         [&] {
             QFile f(dbPath());
             // Opening for writing creates the file with no content, and nothing is written to it.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QFile::remove(dbPath());
        c.make();
        // The digest is taken after the file is made and before the start, so a difference can
        // come only from StartApplication.
        const QByteArray before = digest(dbPath());
        EXPECT_FALSE(StartApplication());
        EXPECT_EQ(ended, 1);
        ASSERT_EQ(sink.count(), 1) << sink.texts().join(u'|').toStdString();
        EXPECT_TRUE(sink.texts()[0].contains(QStringLiteral("ไม่ใช่ฐานข้อมูลของโปรแกรมนี้"))) << sink.texts()[0].toStdString();
        EXPECT_TRUE(sink.texts()[0].endsWith(QStringLiteral("[ข้อผิดพลาด 3343]")));
        EXPECT_EQ(digest(dbPath()), before);
        // A refused start must not leave its working files behind either.
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("tempdb.mdb"))));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("vantrelw.ldb"))));
        EXPECT_EQ(window(QStringLiteral("frmMain")), nullptr);
    }
}

// A legacy password stored from a text whose last character had no stored form logs in only
// with the text that scrambles to it.
TEST_F(ShellFaultTest, ALegacyPasswordMatchesOnlyTheTextThatScramblesToIt) {
    QString stored;
    // U+0E5B lies 0x5B above the start of the Thai block, which the Thai Windows code page places
    // at 0xA0, and 0x5B + 0xA0 = 0xFB = 251. The four letters before it put it at position 5.
    const QString typed = QStringLiteral("abcd") + QChar(0x0E5B);  // code 251 at position 5: no stored form
    Vantrel_Module::ScramblePassword(typed, stored);
    // The single message expected below must come from the login attempt, so the sink is emptied
    // once the password is prepared.
    sink.clear();
    sql(QStringLiteral("DELETE FROM \"user\""));
    sql(QStringLiteral("INSERT INTO \"user\" (username, password, level) VALUES ('u', ?, 1)"), {stored});
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    auto* login = new frmStartup;
    login->show();
    login->Text(0)->setText(QStringLiteral("u"));
    login->Text(1)->setText(typed);
    // The very text that was scrambled is typed again and still refused, with the ordinary message
    // for a wrong password.
    EXPECT_FALSE(login->LoginAttempt());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.texts()[0], QStringLiteral("รหัสผ่านไม่ถูกต้อง"));
}
