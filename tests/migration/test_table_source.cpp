#include "platform/db/table_source.h"
#include "migration_fixture.h"

#include "platform/core/error.h"

#include <QDateTime>

using vw::db::DataType;
using vw::db::FileKind;

namespace {

// The public Jet files lie in shared/ beside the repository; VW_JET_FIXTURES may point
// elsewhere.
QString jetFixtures() {
    const QByteArray env = qgetenv("VW_JET_FIXTURES");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QDir(QStringLiteral(VW_SOURCE_ROOT)).absoluteFilePath(QStringLiteral("../shared/fixtures/jet"));
}

#define REQUIRE_JET_FIXTURE(name)                                                                  \
    const QString fixture = QDir(jetFixtures()).filePath(QStringLiteral(name));                    \
    if (!QFileInfo::exists(fixture))                                                               \
        GTEST_SKIP() << "no Jet fixture " << fixture.toStdString()                                 \
                     << " (shared/fixtures/jet beside the repository, or VW_JET_FIXTURES)";

const vw::db::SourceColumn* column(const std::vector<vw::db::SourceColumn>& cols, const char* name) {
    for (const auto& c : cols)
        if (c.name == QLatin1String(name)) return &c;
    return nullptr;
}

std::vector<QVariantList> rows(const vw::db::TableSource& s, const QString& table) {
    std::vector<QVariantList> out;
    s.readRows(table, [&](const QVariantList& v) {
        out.push_back(v);
        return true;
    });
    return out;
}

}  // namespace

TEST(JetSourceTest, Jet3NorthwindTablesColumnsAndValues) {
    REQUIRE_JET_FIXTURE("nwind-jet3.mdb");
    EXPECT_EQ(vw::db::sniffDatabaseFile(fixture), FileKind::Jet3);
    // Northwind was written on a Western Windows: its one-byte texts are code page 1252.
    auto s = vw::db::openJetSource(fixture, QStringLiteral("CP1252"));
    EXPECT_EQ(s->kind(), FileKind::Jet3);
    const QStringList tables = s->tableNames();
    EXPECT_EQ(tables.size(), 9) << tables.join(u',').toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("Umsätze")));
    EXPECT_EQ(s->storedTableName(QStringLiteral("order details")), QStringLiteral("Order Details"));
    const std::pair<const char*, int> counts[] = {{"Orders", 830}, {"Products", 77}, {"Customers", 91},
                                                  {"Employees", 9}, {"Order Details", 2155}, {"Umsätze", 830}};
    for (const auto& [t, n] : counts) {
        EXPECT_EQ(s->rowCount(QString::fromUtf8(t)), n) << t;
        EXPECT_EQ(static_cast<int>(rows(*s, QString::fromUtf8(t)).size()), n) << t;
    }

    const auto cols = s->columns(QStringLiteral("Employees"));
    ASSERT_EQ(cols.size(), 17u);
    EXPECT_EQ(cols[0].name, QStringLiteral("EmployeeID"));
    EXPECT_EQ(cols[0].type, DataType::Long);
    EXPECT_EQ(column(cols, "LastName")->type, DataType::Text);
    EXPECT_EQ(column(cols, "LastName")->size, 20);
    EXPECT_EQ(column(cols, "BirthDate")->type, DataType::Date);
    EXPECT_EQ(column(cols, "Notes")->type, DataType::Memo);
    EXPECT_EQ(column(cols, "Photo")->type, DataType::LongBinary);

    const auto employees = rows(*s, QStringLiteral("Employees"));
    EXPECT_EQ(employees[0][0], QVariant(qint64(1)));
    EXPECT_EQ(employees[0][1], QVariant(QStringLiteral("Davolio")));
    EXPECT_EQ(employees[0][5].toDateTime(), QDateTime(QDate(1948, 12, 8), QTime(0, 0)));
    EXPECT_TRUE(employees[0][15].toString().size() > 100);  // a memo past one page of row data

    const auto orders = rows(*s, QStringLiteral("Umsätze"));
    const auto ocols = s->columns(QStringLiteral("Umsätze"));
    const int freight = static_cast<int>(column(ocols, "Freight") - ocols.data());
    const int region = static_cast<int>(column(ocols, "ShipRegion") - ocols.data());
    const int address = static_cast<int>(column(ocols, "ShipAddress") - ocols.data());
    EXPECT_EQ(ocols[freight].type, DataType::Currency);
    EXPECT_DOUBLE_EQ(orders[0][freight].toDouble(), 12.75);
    EXPECT_EQ(orders[0][address].toString(), QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
    EXPECT_EQ(orders[0][region].toString(), QStringLiteral("Lara"));
    EXPECT_TRUE(orders[1][region].isNull());

    // Yes/No as true and false: 8 of the 77 products are discontinued.
    const auto pcols = s->columns(QStringLiteral("Products"));
    const int discontinued = static_cast<int>(column(pcols, "Discontinued") - pcols.data());
    EXPECT_EQ(pcols[discontinued].type, DataType::Boolean);
    int yes = 0;
    for (const auto& p : rows(*s, QStringLiteral("Products"))) {
        EXPECT_EQ(p[discontinued].typeId(), QMetaType::Bool);
        yes += p[discontinued].toBool();
    }
    EXPECT_EQ(yes, 8);

    // A row callback that says stop ends the reading there.
    int seen = 0;
    EXPECT_EQ(s->readRows(QStringLiteral("Orders"), [&](const QVariantList&) { return ++seen < 3; }), 3);
    try {
        s->columns(QStringLiteral("pharm"));
        ADD_FAILURE();
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 3078);
    }
}

TEST(JetSourceTest, Jet4DatesTextsAndMemos) {
    REQUIRE_JET_FIXTURE("dates-jet4.mdb");
    EXPECT_EQ(vw::db::sniffDatabaseFile(fixture), FileKind::Jet4);
    auto s = vw::db::openTableSource(fixture);
    EXPECT_EQ(s->kind(), FileKind::Jet4);
    EXPECT_EQ(s->tableNames(), QStringList{QStringLiteral("DateTest")});
    const auto cols = s->columns(QStringLiteral("datetest"));
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(cols[1].type, DataType::Date);
    EXPECT_EQ(cols[4].type, DataType::Memo);
    EXPECT_EQ(cols[5].type, DataType::Text);
    EXPECT_EQ(cols[5].size, 255);
    const auto r = rows(*s, QStringLiteral("DateTest"));
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0][1].toDateTime(), QDateTime(QDate(2021, 12, 2), QTime(0, 0)));
    EXPECT_EQ(r[0][4], QVariant(QStringLiteral("Hello")));
    // Years that libmdb's own date texts cannot show come through whole.
    EXPECT_EQ(r[1][1].toDateTime().date().year(), 9999);
    EXPECT_LT(r[2][1].toDateTime().date().year(), 1900);
    EXPECT_LT(r[3][1].toDateTime().date().year(), 1000);
    EXPECT_EQ(r[5][4].toString(), QStringLiteral("New line\r\nin field"));
}

TEST(TableSourceTest, SqliteFilesOpenReadOnlyAndOtherFilesAreRefused) {
    vwtest::TempFolder folder;
    const QString path = folder.file(QStringLiteral("old.mdb"));
    {
        auto d = vw::db::createDatabase(path);
        auto def = d.createTableDef(QStringLiteral("Pharm"));
        def.appendField(vw::db::FieldDef::text(QStringLiteral("dcode"), 20));
        def.appendField(vw::db::FieldDef::of(QStringLiteral("dbott"), DataType::Double));
        def.appendField(vw::db::FieldDef::of(QStringLiteral("ok"), DataType::Boolean));
        d.appendTableDef(def);
        d.execute(QStringLiteral("INSERT INTO Pharm VALUES ('A', 2.5, -1), (NULL, NULL, 0)"));
        d.close();
    }
    auto s = vw::db::openTableSource(path);
    EXPECT_EQ(s->kind(), FileKind::Sqlite);
    EXPECT_TRUE(s->hasTable(QStringLiteral("pharm")));
    EXPECT_EQ(s->rowCount(QStringLiteral("PHARM")), 2);
    const auto r = rows(*s, QStringLiteral("pharm"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], QVariant(QStringLiteral("A")));
    EXPECT_EQ(r[0][1], QVariant(2.5));
    EXPECT_EQ(r[0][2], QVariant(true));
    EXPECT_TRUE(r[1][0].isNull());
    EXPECT_EQ(r[1][2], QVariant(false));

    struct Case {
        QByteArray bytes;
        int error;
    } cases[] = {{QByteArray(), 3343}, {QByteArray("not a database at all"), 3343},
                 {QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(200, 'x'), 3343}};
    for (const Case& c : cases) {
        QFile f(folder.file(QStringLiteral("bad.mdb")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(c.bytes);
        f.close();
        try {
            vw::db::openTableSource(f.fileName());
            ADD_FAILURE() << c.bytes.size();
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
        }
    }
    try {
        vw::db::openTableSource(folder.file(QStringLiteral("missing.mdb")));
        ADD_FAILURE();
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), 3024);
    }
}
