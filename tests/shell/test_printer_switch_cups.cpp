#include "cups_test_server.h"
#include "shell/main_window.h"
#include "shell_fixture.h"

// The default-printer switch through a real print server: the user's default destination
// is the sticker queue while the main window is open, the office queue after.
class PrinterSwitchCupsTest : public ShellTest {};

TEST_F(PrinterSwitchCupsTest, TheDefaultFollowsTheMainWindow) {
    vwtest::CupsTestServer server;
    VW_START_CUPS_OR_SKIP(server);
    vw::printing::CupsPrinterSystem cups;
    vw::printing::ScopedPrinterSystem real(cups);
    const QString sticker = QString::fromLatin1(vwtest::CupsTestServer::StickerQueue);
    const QString office = QString::fromLatin1(vwtest::CupsTestServer::OfficeQueue);
    sql(QStringLiteral("INSERT INTO setprinter (printer, printer1) VALUES (?, ?)"), {sticker, office});
    cups.setDefaultPrinter(office);
    ASSERT_TRUE(Vantrel_Module::OpenMainDatabase());
    auto* w = vw::shell::ShowMainWindow();
    EXPECT_EQ(cups.defaultPrinter(), sticker);
    EXPECT_EQ(vw::printing::printer().deviceName(), sticker);
    w->close();
    EXPECT_EQ(cups.defaultPrinter(), office);
    EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
}
