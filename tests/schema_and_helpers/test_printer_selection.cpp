#include "platform/printing/printers.h"
#include "schema_and_helpers/printer_selection.h"

#include <gtest/gtest.h>

using namespace vw::printing;

TEST(PrinterSelection, OnlyTheExactNameSelects) {
    FakePrinterSystem system({QStringLiteral("Label-Printer"), QStringLiteral("Office")}, QStringLiteral("Office"));
    ScopedPrinterSystem scope(system);
    Vantrel_Module::SelectPrinterByName(QStringLiteral("Office"));
    ASSERT_EQ(printer().deviceName(), QStringLiteral("Office"));
    for (const char* near : {"label-printer", " Label-Printer", "Label-Printer ", "", "Missing"}) {
        Vantrel_Module::SelectPrinterByName(QString::fromLatin1(near));
        EXPECT_EQ(printer().deviceName(), QStringLiteral("Office")) << near;
    }
    Vantrel_Module::SelectPrinterByName(QStringLiteral("Label-Printer"));
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Label-Printer"));
    EXPECT_EQ(system.defaultChanges, QStringList());  // the default printer is not touched
}

TEST(PrinterSelection, NoPrinterInstalledChangesNothing) {
    FakePrinterSystem system;
    ScopedPrinterSystem scope(system);
    EXPECT_NO_THROW(Vantrel_Module::SelectPrinterByName(QStringLiteral("Any")));
    EXPECT_TRUE(system.opened.isEmpty());
}
