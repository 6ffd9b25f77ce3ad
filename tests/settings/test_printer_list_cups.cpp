#include "cups_test_server.h"
#include "settings/frm_constant.h"
#include "settings/printer_list.h"
#include "settings_fixture.h"

// Both printer boxes list the private print server's queues, names exactly as it gives them.
class PrinterListCupsTest : public SettingsTest {};

TEST_F(PrinterListCupsTest, BothBoxesListTheQueues) {
    vwtest::CupsTestServer server;
    const auto state = server.start();
    if (state == vwtest::CupsTestServer::State::Unavailable) GTEST_SKIP() << server.reason().toStdString();
    ASSERT_EQ(state, vwtest::CupsTestServer::State::Running) << server.logTail().toStdString();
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
