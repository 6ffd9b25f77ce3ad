// Reports through a real print server: while the main window keeps the sticker queue as the
// default, an A4 report (the drug list) prints on the ordinary queue of the settings and a
// sticker report on the sticker queue, each from the report window's print dialog as offered;
// a sticker printer changed in the settings after the start takes the next sticker report.
#include "cups_test_server.h"
#include "shell_fixture.h"

#include "drug_master/frm_pharm.h"
#include "platform/report/crystal_report.h"
#include "platform/report/report_preview.h"
#include "shell/main_window.h"
#include "sticker_print/print_command.h"

#include <QRegularExpression>

namespace {

// The queue of each job the server has finished, by job number.
std::map<int, QString> finishedJobQueues(const vwtest::CupsTestServer& server) {
    std::map<int, QString> out;
    const QString listed = QString::fromUtf8(
        server.runClient(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")}));
    static const QRegularExpression job(QStringLiteral("^(\\S+)-(\\d+)\\s"), QRegularExpression::MultilineOption);
    for (auto it = job.globalMatch(listed); it.hasNext();) {
        const auto m = it.next();
        out[m.captured(2).toInt()] = m.captured(1);
    }
    return out;
}

}  // namespace

class ReportPrintersCupsTest : public ShellTest {};

TEST_F(ReportPrintersCupsTest, TheDrugListGoesToTheOrdinaryQueueAndStickersToTheStickerQueue) {
    vwtest::CupsTestServer server;
    VW_START_CUPS_OR_SKIP(server);
    vw::printing::CupsPrinterSystem cups;
    vw::printing::ScopedPrinterSystem real(cups);
    const QString sticker = QString::fromLatin1(vwtest::CupsTestServer::StickerQueue);
    const QString office = QString::fromLatin1(vwtest::CupsTestServer::OfficeQueue);
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES (?, ?)"), {sticker, office});
    sql(QStringLiteral("INSERT INTO pharm (dcode, dname, dbott, ddefa, dpack) VALUES ('PARA500', ?, 1000, 10, ?)"),
        {QString::fromUtf8("พาราเซตามอล 500 มก."), QString::fromUtf8("เม็ด")});
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    vw::shell::frmMain* w = vw::shell::ShowMainWindow();
    ASSERT_EQ(cups.defaultPrinter(), sticker);

    // The drug list from the drug form's print button, printed as the dialog offers it.
    auto* pharm = new vw::drug_master::frmPharm;
    pharm->Toolbar_ButtonClick(6);
    ASSERT_NE(pharm->Rpt.window(), nullptr) << sink.texts().join(u'|').toStdString();
    sink.scriptPrint();
    EXPECT_GE(pharm->Rpt.window()->print(), 1);
    ASSERT_EQ(sink.printRequests.size(), 1u);
    EXPECT_EQ(sink.printRequests[0].printerName, office);
    ASSERT_TRUE(server.waitForOutput(1)) << server.logTail().toStdString();

    // The sticker report of print method 1, as the repack screen runs it.
    vw::report::CrystalReport stickers(w);
    vw::sticker_print::PrintSettings settings = vw::sticker_print::ReadPrintSettings(Vantrel_Module::SharedDatabase);
    settings.reportName = QStringLiteral("sticker0.rpt");
    vw::sticker_print::RunStickerReport(stickers, settings, QStringLiteral("printpack"));
    ASSERT_NE(stickers.window(), nullptr) << sink.texts().join(u'|').toStdString();
    sink.scriptPrint();
    EXPECT_GE(stickers.window()->print(), 1);
    ASSERT_EQ(sink.printRequests.size(), 2u);
    EXPECT_EQ(sink.printRequests[1].printerName, sticker);
    ASSERT_TRUE(server.waitForOutput(2)) << server.logTail().toStdString();

    // A second label printer named as the sticker printer while the program runs: the main
    // window's default stays on the first, the next sticker report goes to the new one, and
    // the drug list still to the ordinary printer.
    const QString second = QStringLiteral("VW_Label2");
    ASSERT_TRUE(server.addQueue(second)) << server.logTail().toStdString();
    sql(QStringLiteral("UPDATE setprinter SET printer = ?"), {second});
    vw::sticker_print::RunStickerReport(stickers, settings, QStringLiteral("printpack"));
    ASSERT_NE(stickers.window(), nullptr) << sink.texts().join(u'|').toStdString();
    sink.scriptPrint();
    EXPECT_GE(stickers.window()->print(), 1);
    ASSERT_EQ(sink.printRequests.size(), 3u);
    EXPECT_EQ(sink.printRequests[2].printerName, second);
    ASSERT_TRUE(server.waitForOutput(3)) << server.logTail().toStdString();
    pharm->Toolbar_ButtonClick(6);
    sink.scriptPrint();
    EXPECT_GE(pharm->Rpt.window()->print(), 1);
    ASSERT_EQ(sink.printRequests.size(), 4u);
    EXPECT_EQ(sink.printRequests[3].printerName, office);
    ASSERT_TRUE(server.waitForOutput(4)) << server.logTail().toStdString();
    EXPECT_EQ(cups.defaultPrinter(), sticker);

    const auto queues = finishedJobQueues(server);
    QStringList order;
    for (const auto& [job, queue] : queues) order << queue;
    EXPECT_EQ(order, (QStringList{office, sticker, second, office})) << order.join(u' ').toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
    delete pharm;
    w->close();
}
