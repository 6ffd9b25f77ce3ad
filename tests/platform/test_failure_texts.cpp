// Every failure a layer raises reads in Thai, says what to do, and ends with its number, so
// that a pharmacist who reads no English knows what happened and support can tell which.
#include "support/error_of.h"
#include "support/temp_folder.h"

#include "platform/core/error.h"
#include "platform/core/steps.h"
#include "platform/db/database.h"
#include "platform/db/jet_errors.h"
#include "platform/printing/printers.h"
#include "platform/printing/recording_printer.h"
#include "platform/report/report_errors.h"
#include "platform/report/report_template.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// What is wrong with a failure text: "" when it is Thai, has no English word but the names
// it was given (`names`: a file, a column, the engine's own detail), and ends with its number.
QString faultOf(const QString& text, int number, const QStringList& names = {}) {
    static const QRegularExpression thai(QStringLiteral("[\\x{0E01}-\\x{0E5B}]"));
    if (!text.contains(thai)) return QStringLiteral("no Thai");
    const QString tail = QStringLiteral(" [ข้อผิดพลาด %1]").arg(number);
    if (!text.endsWith(tail)) return QStringLiteral("does not end with '%1'").arg(tail);
    QString rest = text;
    for (const QString& n : names)
        if (!n.isEmpty()) rest.replace(n, QStringLiteral(" "));
    // A file's folder, as the file texts show it.
    rest.remove(QRegularExpression(QStringLiteral("\\S*/\\S*")));
    // Abbreviations a Thai pharmacy writes in Latin letters itself, and the DOS program's name.
    for (const char* word : {"PDF", "DOS", "Vantrel", "for"})
        rest.remove(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    if (const auto m = latin.match(rest); m.hasMatch()) return QStringLiteral("English word '%1'").arg(m.captured());
    return QString();
}

// The whole text, for a failing expectation.
#define EXPECT_THAI(text, number, ...) \
    EXPECT_EQ(faultOf((text), (number), ##__VA_ARGS__).toStdString(), "") << (number) << ": " << qPrintable(text)

}  // namespace

TEST(FailureTexts, EveryRuntimeNumberWithAndWithoutWhatItIsAbout) {
    const QString file = QStringLiteral("/srv/vantrel/vantrelw.mdb");
    const int numbers[] = {vw::err::InvalidArgument, vw::err::Overflow, vw::err::OutOfMemory,
                           vw::err::SubscriptOutOfRange, vw::err::DivisionByZero, vw::err::TypeMismatch,
                           vw::err::InternalError, vw::err::FileNotFound, 57, 61, vw::err::PermissionDenied,
                           vw::err::PathFileAccess, 76, vw::err::ObjectNotSet, vw::err::InvalidUseOfNull,
                           vw::err::ControlArrayElement, vw::err::InvalidPropertyValue, vw::err::PropertyReadOnly,
                           vw::err::IndexOutOfBounds, 999};
    for (int n : numbers) {
        EXPECT_THAI(vw::runtimeDescription(n), n);
        EXPECT_THAI(vw::runtimeDescription(n, QStringLiteral("121")), n);
        EXPECT_THAI(vw::runtimeDescription(n, file), n,
                    {QStringLiteral("vantrelw.mdb"), QStringLiteral("/srv/vantrel")});
    }
    // The file numbers name the file and its folder.
    EXPECT_TRUE(vw::runtimeDescription(vw::err::PathFileAccess, file).contains(QStringLiteral("vantrelw.mdb")));
    const QString element = vw::runtimeDescription(vw::err::ControlArrayElement, QStringLiteral("121"));
    EXPECT_TRUE(element.contains(QStringLiteral("121")));

    // The raising helpers give the same texts, and a number out of range keeps its field.
    QString text;
    EXPECT_EQ(vwtest::errorOf([] { vw::raiseTypeMismatch(); }, &text), vw::err::TypeMismatch);
    EXPECT_EQ(text, vw::runtimeDescription(vw::err::TypeMismatch));
    try {
        vw::raiseOverflow(QStringLiteral("dbott"));
        ADD_FAILURE();
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), vw::err::Overflow);
        EXPECT_EQ(e.field(), QStringLiteral("dbott"));
        EXPECT_THAI(e.description(), vw::err::Overflow);
    }
}

TEST(FailureTexts, ALibrarysOwnExceptionIsSaidInThaiWithItsTextAsDetail) {
    const std::out_of_range range("vector::_M_range_check");
    const std::runtime_error other("boom happened");
    const std::bad_alloc memory;
    EXPECT_EQ(vw::failureNumber(range), vw::err::SubscriptOutOfRange);
    EXPECT_EQ(vw::failureNumber(other), vw::err::InternalError);
    EXPECT_EQ(vw::failureNumber(memory), vw::err::OutOfMemory);
    EXPECT_THAI(vw::describe(range), vw::err::SubscriptOutOfRange, {QStringLiteral("vector::_M_range_check")});
    EXPECT_THAI(vw::describe(other), vw::err::InternalError, {QStringLiteral("boom happened")});
    EXPECT_THAI(vw::describe(memory), vw::err::OutOfMemory);
    const auto e = vw::tryRun([] { throw std::runtime_error("boom happened"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), vw::err::InternalError);
}

TEST(FailureTexts, EveryDatabaseNumberWithAndWithoutWhatItIsAbout) {
    using namespace vw::db;
    const int numbers[] = {jet::NoCurrentRecord, jet::UpdateWithoutAddNew, jet::FileNotFound, jet::TableExists,
                           jet::ObjectExists, jet::FileInUse, jet::CannotOpenDatabase, jet::OpenedExclusively,
                           jet::TooFewParameters, jet::SyntaxError, jet::InputTableNotFound, jet::FieldTooSmall,
                           jet::FieldNotUpdatable, jet::RecordDeleted, jet::FieldDefinedTwice, jet::DatabaseExists,
                           jet::Locked, jet::ItemNotFound, jet::IndexedField, jet::ZeroLength, jet::RequiredNull,
                           jet::ReadOnly, jet::DiskError, jet::InvalidPath, jet::DuplicateKey, jet::NotUpdatable,
                           jet::ObjectInvalid, jet::ConversionError, jet::Unrecognized, jet::Reserved,
                           jet::InvalidArgument, jet::NoTransaction, jet::InvalidName, jet::InvalidBookmark,
                           jet::NoFieldDefined, 3999};
    const QString file = QStringLiteral("/srv/vantrel/vantrelw.mdb");
    const QString sql = QStringLiteral("SELECT * FROM vantrel WHERE");
    for (int n : numbers) {
        EXPECT_THAI(jetDescription(n), n);
        EXPECT_THAI(jetDescription(n, QStringLiteral("printpack.dexpand6")), n,
                    {QStringLiteral("printpack.dexpand6"), QStringLiteral("dexpand6")});
        // ("mdb": a column's name is what follows the last dot)
        EXPECT_THAI(jetDescription(n, file), n, {QStringLiteral("vantrelw.mdb"), QStringLiteral("mdb")});
        EXPECT_THAI(jetDescription(n, sql, QStringLiteral("near WHERE")), n, {sql, QStringLiteral("near WHERE")});
    }
    // The texts name what they are about.
    EXPECT_TRUE(jetDescription(jet::ItemNotFound, QStringLiteral("dexpand6")).contains(QStringLiteral("dexpand6")));
    EXPECT_TRUE(jetDescription(jet::FileNotFound, file).contains(QStringLiteral("vantrelw.mdb")));
    EXPECT_TRUE(jetDescription(jet::RequiredNull, QStringLiteral("pharm.dcode")).contains(QStringLiteral("dcode")));
}

TEST(FailureTexts, SqlitesOwnFailuresReadThaiFirst) {
    const QString file = QStringLiteral("/srv/vantrel/vantrelw.mdb");
    for (int rc : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY, SQLITE_NOTADB, SQLITE_CORRUPT, SQLITE_IOERR,
                   SQLITE_FULL, SQLITE_CANTOPEN, SQLITE_CONSTRAINT, SQLITE_MISUSE, SQLITE_ERROR, SQLITE_PROTOCOL}) {
        QString text;
        const int n = vwtest::errorOf([&] { vw::db::raiseSqlite(nullptr, rc, file); }, &text);
        // SQLite's own message may follow, in brackets, as the detail for support.
        const QString english = QString::fromUtf8(sqlite3_errstr(rc));
        EXPECT_THAI(text, n, {QStringLiteral("vantrelw.mdb"), QStringLiteral("/srv/vantrel"), english});
        EXPECT_FALSE(text.startsWith(english)) << rc;
    }
}

TEST(FailureTexts, TheDatabaseNamesTheFieldOfANumberOutOfRangeAndOfAnEmptyRequiredOne) {
    vwtest::TempFolder folder;
    auto db = vw::db::createDatabase(folder.file(QStringLiteral("t.mdb")));
    vw::db::TableDef td = db.createTableDef(QStringLiteral("pharm"));
    vw::db::FieldDef code = vw::db::FieldDef::text(QStringLiteral("dcode"), 10);
    code.required = true;
    td.appendField(code);
    td.appendField(vw::db::FieldDef::of(QStringLiteral("dbott"), vw::db::DataType::Integer));
    db.appendTableDef(td);
    auto rs = db.openRecordset(QStringLiteral("pharm"));
    rs.addNew();
    try {
        rs.setValue(QStringLiteral("dbott"), 70000);
        rs.setValue(QStringLiteral("dcode"), QVariant());
        rs.update();
        ADD_FAILURE() << "stored";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), vw::err::Overflow);
        EXPECT_EQ(e.field().toLower(), QStringLiteral("dbott"));
    }
    rs.cancelUpdate();
    rs.addNew();
    try {
        rs.setValue(QStringLiteral("dbott"), 1);
        rs.update();
        ADD_FAILURE() << "stored";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), vw::db::jet::RequiredNull);
        EXPECT_EQ(e.field().toLower(), QStringLiteral("dcode"));
        EXPECT_THAI(e.description(), e.number(), {QStringLiteral("dcode")});
    }
    // A column a layout names that the table lacks is named in the text.
    QString text;
    EXPECT_EQ(vwtest::errorOf([&] { rs.field(QStringLiteral("dexpand6")); }, &text), vw::db::jet::ItemNotFound);
    EXPECT_TRUE(text.contains(QStringLiteral("dexpand6"))) << qPrintable(text);
}

TEST(FailureTexts, PrintingAndReportFailures) {
    vw::printing::RecordingPrinterObject printer;
    QString text;
    EXPECT_EQ(vwtest::errorOf([&] { printer.setFontSize(-1); }, &text), vw::err::InvalidPropertyValue);
    EXPECT_THAI(text, vw::err::InvalidPropertyValue);

    vw::printing::FakePrinterSystem printers({QStringLiteral("Sticker_Printer")}, QString());
    printers.failSetDefault = true;
    EXPECT_EQ(vwtest::errorOf([&] { printers.setDefaultPrinter(QStringLiteral("Sticker_Printer")); }, &text),
              vw::printing::PrinterErrorNumber);
    EXPECT_THAI(text, vw::printing::PrinterErrorNumber, {QStringLiteral("Sticker_Printer")});
    EXPECT_THAI(vw::printing::printerErrorDescription(QStringLiteral("ส่งงานพิมพ์ไม่สำเร็จ"),
                                                      QStringLiteral("client-error-not-found")),
                vw::printing::PrinterErrorNumber, {QStringLiteral("client-error-not-found")});

    using namespace vw::report::rpterr;
    for (int n : {CannotOpenReport, UnknownFormulaName, FormulaError, InvalidTemplate, CannotOpenData, OutputFailed}) {
        const QString t = vw::report::reportDescription(n, QStringLiteral("เปิดไฟล์รายงานไม่ได้"));
        EXPECT_THAI(t, n);
        EXPECT_TRUE(t.contains(QStringLiteral("กรุณา"))) << n;  // says what to do
    }
    vwtest::TempFolder folder;
    const QString missing = folder.file(QStringLiteral("drug.rpt"));
    EXPECT_EQ(vwtest::errorOf([&] { vw::report::loadTemplate(missing); }, &text), CannotOpenReport);
    EXPECT_THAI(text, CannotOpenReport, {missing});
    EXPECT_EQ(vwtest::errorOf([&] { vw::report::parseTemplate("<report><oops", QStringLiteral("drug.rpt")); }, &text),
              InvalidTemplate);
    // Qt's own reading of the broken file may follow as the detail.
    const QString thaiPart = text.left(text.indexOf(u'('));
    EXPECT_THAI(thaiPart + QStringLiteral(" [ข้อผิดพลาด %1]").arg(InvalidTemplate), InvalidTemplate,
                {QStringLiteral("drug.rpt")});
}
