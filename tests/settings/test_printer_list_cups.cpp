#include "cups_suite.h"
#include "cups_test_server.h"
#include "pdf_reader.h"
#include "settings_fixture.h"
#include "platform/printing/pdf_printer.h"
#include "settings/frm_constant.h"
#include "settings/printer_list.h"

#include <QThread>
#include <cups/cups.h>
#include <map>

using vw::settings::InstallPrinter;
using vwtest::CupsTestServer;

namespace {

QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// The driver cups-pdf installs, by the name the server lists it under (lpinfo -m).
const QString CupsPdfDriver = QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");
const QString Sticker = QString::fromLatin1(CupsTestServer::StickerQueue);
const QString Office = QString::fromLatin1(CupsTestServer::OfficeQueue);

// What the server holds for a queue, as its destination options give it; empty when the
// server has no such queue.
std::map<QString, QString> queueOptions(const QString& name) {
    std::map<QString, QString> out;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest) return out;
    for (int i = 0; i < dest->num_options; ++i)
        out[QString::fromUtf8(dest->options[i].name)] = QString::fromUtf8(dest->options[i].value);
    cupsFreeDests(1, dest);
    return out;
}

}  // namespace

// Both printer boxes list the private print server's queues, names exactly as it gives them.
class PrinterListCupsTest : public SettingsTest {};

TEST_F(PrinterListCupsTest, BothBoxesListTheQueues) {
    vwtest::CupsTestServer server;
    VW_START_CUPS_OR_SKIP(server);
    vw::printing::CupsPrinterSystem cups;
    vw::printing::ScopedPrinterSystem real(cups);
    const QStringList names = vw::settings::PrinterNames();
    EXPECT_TRUE(names.contains(QString::fromLatin1(vwtest::CupsTestServer::StickerQueue))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QString::fromLatin1(vwtest::CupsTestServer::OfficeQueue)));
    auto* f = new vw::settings::FrmConstant;
    QStringList a, b;
    for (int i = 0; i < f->cmbPrinterDefault->count(); ++i) a << f->cmbPrinterDefault->itemText(i);
    for (int i = 0; i < f->cmbPrinterWindows->count(); ++i) b << f->cmbPrinterWindows->itemText(i);
    EXPECT_EQ(a, names);
    EXPECT_EQ(b, names);
    delete f;
}

// Printers added on the private server (whose queues print to PDF), through the CUPS API as
// the settings offer it, and what the server then holds.
class InstallPrinterCups : public vwtest::CupsSuite<SettingsTest> {
protected:
    void SetUp() override {
        vwtest::CupsSuite<SettingsTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        real = std::make_unique<vw::printing::ScopedPrinterSystem>(cups);
    }
    void TearDown() override {
        real.reset();
        SettingsTest::TearDown();
    }
    QStringList queues() { return vw::settings::PrinterNames(); }
    int addRequests() const { return server->accessLog().count(QStringLiteral("CUPS-Add-Modify-Printer")); }

    vw::printing::CupsPrinterSystem cups;
    std::unique_ptr<vw::printing::ScopedPrinterSystem> real;
};

// Added on the server named by its socket: enabled, accepting, described by the comment, in
// both boxes of the settings form at its next load, and it prints.
TEST_F(InstallPrinterCups, AddedQueueIsListedAtTheNextLoadAndPrints) {
    const QString name = QStringLiteral("VW_Pharmacy");
    const QString socket = server->folder() + QStringLiteral("/cups.sock");
    const QString comment = QStringLiteral("เครื่องพิมพ์ห้องยา ชั้น 2");
    ASSERT_TRUE(InstallPrinter(name, CupsPdfDriver, server->pdfDeviceUri(), socket, comment))
        << server->logTail().toStdString();

    auto opts = queueOptions(name);
    EXPECT_EQ(opts["printer-info"], comment);
    EXPECT_EQ(opts["device-uri"], server->pdfDeviceUri());
    EXPECT_EQ(opts["printer-is-accepting-jobs"], QStringLiteral("true"));
    EXPECT_EQ(opts["printer-state"], QString::number(IPP_PSTATE_IDLE));
    EXPECT_EQ(opts["printer-is-shared"], QStringLiteral("false"));
    EXPECT_EQ(opts["printer-make-and-model"], QStringLiteral("Generic CUPS-PDF Printer (w/ options)"));

    auto* f = new vw::settings::FrmConstant;
    EXPECT_TRUE(items(f->cmbPrinterDefault).contains(name)) << items(f->cmbPrinterDefault).join(u',').toStdString();
    EXPECT_TRUE(items(f->cmbPrinterWindows).contains(name));
    EXPECT_EQ(items(f->cmbPrinterDefault), items(f->cmbPrinterWindows));
    delete f;

    {
        vw::printing::CupsPrinterObject p(name);
        p.setScaleMode(vw::printing::ScaleMode::Millimeters);
        p.setCurrentX(20);
        p.setCurrentY(20);
        p.print(QStringLiteral("ทดสอบเครื่องพิมพ์ใหม่"));
        p.endDoc();
    }
    ASSERT_TRUE(server->waitForOutput(1)) << server->logTail().toStdString();
    const auto pdfs = server->outputPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(vwtest::pdfPageCount(pdfs.begin()->second), 1);
    // cups-pdf's copy keeps no text to read back: the ink is where the text was printed.
    constexpr int Dpi = 150;
    const QImage page = vwtest::renderPdfPage(pdfs.begin()->second, 0, Dpi);
    EXPECT_FALSE(vwtest::inkBoxMm(page, Dpi, QRectF(10, 10, 60, 20)).isEmpty());
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'\n').toStdString();
}

// An existing name is modified, not added again; CUPS matches queue names without regard to
// letter case, so a name in other letters modifies the same queue.
TEST_F(InstallPrinterCups, ExistingNameIsModifiedNotDuplicated) {
    const QStringList before = queues();
    for (const QString& name : {Sticker, Sticker.toLower()}) {
        const QString comment = QStringLiteral("แก้ไขเป็น ") + name;
        ASSERT_TRUE(InstallPrinter(name, CupsPdfDriver, server->pdfDeviceUri(), QString(), comment))
            << name.toStdString();
        EXPECT_EQ(queues(), before) << name.toStdString();
        EXPECT_EQ(queueOptions(Sticker)["printer-info"], comment);
        EXPECT_EQ(queueOptions(Sticker)["printer-is-accepting-jobs"], QStringLiteral("true"));
    }
}

// One line of a queue's block in printers.conf ("Info", "DeviceURI", "State"); empty when
// the block or the line is missing.
QString storedLine(const QString& conf, const QString& queue, const QString& key) {
    bool inBlock = false;
    for (const QString& line : conf.split(u'\n')) {
        if (line.startsWith(u'<')) inBlock = line.contains(QStringLiteral("Printer ") + queue + u'>');
        else if (inBlock && line.startsWith(key + u' ')) return line.mid(key.size() + 1);
    }
    return {};
}

// Refusals give false and leave the server's queues as they were, in what it shows and in
// what it keeps on disk: a driver the server does not have (for a new queue, and for an
// existing one, on which the scheduler would already have set the new device and
// description), no driver, a device scheme without a backend (a Windows port name, which on
// an existing queue would have changed its description), no device, a server not there.
TEST_F(InstallPrinterCups, RefusalsAddAndChangeNothing) {
    const QStringList before = queues();
    const auto stickerBefore = queueOptions(Sticker);
    struct Case {
        QString name, driver, port, server;
    };
    const QString uri = server->pdfDeviceUri();
    const QString noDriver = QStringLiteral("no/such/driver.ppd");
    const Case cases[] = {
        {QStringLiteral("VW_NoDriver"), noDriver, uri, {}},
        {Sticker, noDriver, QStringLiteral("cups-pdf:/elsewhere"), {}},
        {QStringLiteral("VW_NoDriver"), QString(), uri, {}},
        {QStringLiteral("VW_Lpt"), CupsPdfDriver, QStringLiteral("LPT1:"), {}},
        {Sticker, CupsPdfDriver, QStringLiteral("LPT1:"), {}},
        {QStringLiteral("VW_NoPort"), CupsPdfDriver, QString(), {}},
        {QStringLiteral("VW_NoServer"), CupsPdfDriver, uri, server->folder() + QStringLiteral("/none.sock")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(InstallPrinter(c.name, c.driver, c.port, c.server, QStringLiteral("ไม่ควรเพิ่ม")))
            << c.name.toStdString() << " " << c.driver.toStdString() << " " << c.port.toStdString();
        EXPECT_EQ(queues(), before) << c.name.toStdString();
    }
    const auto stickerAfter = queueOptions(Sticker);
    for (const char* kept : {"device-uri", "printer-info", "printer-make-and-model", "printer-is-accepting-jobs"})
        EXPECT_EQ(stickerAfter.at(QString::fromLatin1(kept)), stickerBefore.at(QString::fromLatin1(kept))) << kept;

    // A change of another queue makes the server write every queue as it holds it.
    const QString marker = QStringLiteral("บันทึกแล้ว");
    ASSERT_TRUE(InstallPrinter(Office, CupsPdfDriver, uri, QString(), marker));
    QString conf;
    for (int i = 0; i < 100 && storedLine(conf, Office, QStringLiteral("Info")) != marker; ++i) {
        QThread::msleep(50);
        conf = server->printersConf();
    }
    ASSERT_EQ(storedLine(conf, Office, QStringLiteral("Info")), marker) << conf.toStdString();
    auto stored = [&](const char* key) { return storedLine(conf, Sticker, QString::fromLatin1(key)).toStdString(); };
    EXPECT_EQ(stored("Info"), stickerBefore.at(QStringLiteral("printer-info")).toStdString());
    EXPECT_EQ(stored("DeviceURI"), uri.toStdString());
    EXPECT_EQ(stored("State"), "Idle");
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'\n').toStdString();
}

// A name the scheduler would refuse is not sent at all; names at the limits are taken and
// listed exactly as given.
TEST_F(InstallPrinterCups, NamesAreCheckedBeforeTheRequest) {
    const QStringList before = queues();
    const int requests = addRequests();
    // 41 Thai characters are 123 bytes; 44 are 132, past the limit although under 128 characters.
    const QString thai41 = QStringLiteral("เครื่องพิมพ์สติกเกอร์ห้องยาผู้ป่วยนอกชั้น");
    const QString thai44 = thai41 + QStringLiteral("สอง");
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("Label 2"), QStringLiteral("a/b"),
                                QStringLiteral("a#b"), QString(128, u'A'), thai44}) {
        EXPECT_FALSE(InstallPrinter(name, CupsPdfDriver, server->pdfDeviceUri(), QString(), QString()))
            << name.toStdString();
    }
    EXPECT_EQ(addRequests(), requests) << server->accessLog().toStdString();
    EXPECT_EQ(queues(), before);

    for (const QString& name : {QString(127, u'A'), thai41}) {
        EXPECT_TRUE(InstallPrinter(name, CupsPdfDriver, server->pdfDeviceUri(), QString(), QString()))
            << name.toStdString() << " (" << name.toUtf8().size() << " bytes)";
        EXPECT_TRUE(queues().contains(name)) << queues().join(u',').toStdString();
    }
}
