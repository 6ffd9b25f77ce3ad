// The printers collection, the application's printer object and the default printer,
// against the fake printer system.
#include "platform/core/error.h"
#include "platform/printing/pdf_printer.h"
#include "platform/printing/printers.h"
#include "platform/printing/recording_printer.h"
#include "support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vw::printing;

namespace {

class Printers : public ::testing::Test {
protected:
    void SetUp() override { setPrinter(nullptr); }
    void TearDown() override { setPrinter(nullptr); }

    FakePrinterSystem system{{QStringLiteral("Zebra Label"), QStringLiteral("Office Laser"),
                              QStringLiteral("Sticker 2")},
                             QStringLiteral("Office Laser")};
    ScopedPrinterSystem useFake{system};
};

}  // namespace

TEST_F(Printers, OnlyTheExactNameFindsAPrinter) {
    EXPECT_EQ(findPrinter(QStringLiteral("Zebra Label")), PrinterInfo{QStringLiteral("Zebra Label")});
    EXPECT_EQ(findPrinter(QStringLiteral("Sticker 2")), PrinterInfo{QStringLiteral("Sticker 2")});
    for (const QString& near : {QStringLiteral("zebra label"), QStringLiteral("ZEBRA LABEL"),
                                QStringLiteral(" Zebra Label"), QStringLiteral("Zebra Label "),
                                QStringLiteral("Zebra  Label"), QStringLiteral("Zebra"), QString(),
                                QStringLiteral("Not Installed")})
        EXPECT_FALSE(findPrinter(near)) << '"' << near.toStdString() << '"';

    system.installed.clear();
    EXPECT_FALSE(findPrinter(QStringLiteral("Zebra Label")));
}

TEST_F(Printers, ThePrinterObjectStartsOnTheDefaultAndFollowsTheChoice) {
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Office Laser"));
    EXPECT_NE(dynamic_cast<RecordingPrinterObject*>(&printer()), nullptr);

    // Changing the default later does not move a printer object already made.
    ASSERT_TRUE(system.setDefaultPrinter(QStringLiteral("Zebra Label")));
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Office Laser"));

    usePrinter(*findPrinter(QStringLiteral("Sticker 2")));
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Sticker 2"));
    EXPECT_EQ(system.opened, (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Sticker 2")}));

    setPrinter(nullptr);
    system.defaultName.clear();
    EXPECT_EQ(printer().deviceName(), QString());  // no default printer: a printer object for none
}

TEST_F(Printers, APrinterObjectWithoutAPrinterRefusesToPrint) {
    CupsPrinterObject none{QString()};
    try {
        none.print(QStringLiteral("x"));
        FAIL() << "printing on no printer must fail";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), PrinterErrorNumber);
    }
    EXPECT_FALSE(none.documentOpen());
}

TEST_F(Printers, ReplacingThePrinterObjectEndsItsOpenDocument) {
    vwtest::TempFolder tmp;
    const QString file = tmp.file(QStringLiteral("left-open.pdf"));
    setPrinter(std::make_unique<PdfPrinterObject>(file));
    printer().print(QStringLiteral("sheet"));
    usePrinter({QStringLiteral("Zebra Label")});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().trimmed().endsWith("%%EOF"));  // the document was finished
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Zebra Label"));
}

TEST_F(Printers, AScopedPrinterIsUsedForTheScopeAndThePreviousOneComesBack) {
    usePrinter({QStringLiteral("Zebra Label")});
    PrinterObject* before = &printer();
    {
        RecordingPrinterObject recorder(QStringLiteral("Test"));
        ScopedPrinter use(recorder);
        EXPECT_EQ(&printer(), &recorder);
        printer().print(QStringLiteral("x"));
        usePrinter({QStringLiteral("Sticker 2")});  // a choice made inside the scope ends with it
        EXPECT_EQ(printer().deviceName(), QStringLiteral("Sticker 2"));
        EXPECT_EQ(recorder.texts().size(), 1u);
    }
    EXPECT_EQ(&printer(), before);
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Zebra Label"));
}

TEST_F(Printers, TheFakeDefaultBehavesAsCups) {
    EXPECT_TRUE(system.setDefaultPrinter(QStringLiteral("zebra label")));  // CUPS ignores case
    EXPECT_EQ(system.defaultPrinter(), QStringLiteral("Zebra Label"));
    EXPECT_FALSE(system.setDefaultPrinter(QStringLiteral("Zebra Label ")));
    EXPECT_FALSE(system.setDefaultPrinter(QString()));
    EXPECT_EQ(system.defaultPrinter(), QStringLiteral("Zebra Label"));
    EXPECT_EQ(system.defaultChanges, QStringList{QStringLiteral("Zebra Label")});

    system.failSetDefault = true;
    EXPECT_THROW(system.setDefaultPrinter(QStringLiteral("Office Laser")), vw::Error);
    EXPECT_EQ(system.defaultPrinter(), QStringLiteral("Zebra Label"));
}
