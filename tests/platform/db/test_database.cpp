#include "db_fixture.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <random>

using namespace vw::db;

TEST_F(DbTest, OpensExistingFilesOnly) {
    const QString missing = folder.file(QStringLiteral("missing.mdb"));
    EXPECT_EQ(vwtest::errorOf([&] { Database::open(missing); }), jet::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(missing));

    QFile junk(folder.file(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(vwtest::errorOf([&] { Database::open(junk.fileName()); }), jet::Unrecognized);

    QString description;
    EXPECT_EQ(vwtest::errorOf([&] { Database::open(missing); }, &description), jet::FileNotFound);
    EXPECT_TRUE(description.contains(QStringLiteral("missing.mdb"))) << qPrintable(description);
    EXPECT_TRUE(description.endsWith(QStringLiteral(" [ข้อผิดพลาด 3024]"))) << qPrintable(description);
}

TEST_F(DbTest, AnExclusiveHolderKeepsOthersOut) {
    db.close();
    Database holder = Database::open(path, {.exclusive = true});
    EXPECT_EQ(vwtest::errorOf([&] { Database::open(path); }), jet::OpenedExclusively);
    holder.close();
    EXPECT_NO_THROW(Database::open(path).close());
}

TEST_F(DbTest, AnUnsetOrClosedDatabaseFails) {
    Database unset;
    EXPECT_EQ(vwtest::errorOf([&] { unset.openRecordset(QStringLiteral("x")); }), vw::err::ObjectNotSet);
    makeSample();
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    db.close();
    EXPECT_EQ(vwtest::errorOf([&] { db.openRecordset(QStringLiteral("Sample")); }), jet::ObjectInvalid);
    EXPECT_EQ(vwtest::errorOf([&] { rs.moveFirst(); }), jet::ObjectInvalid);
}

TEST_F(DbTest, TypesAndSizesReadBackAsCreated) {
    makeSample();
    const auto fields = db.tableDef(QStringLiteral("sample")).fields();
    ASSERT_EQ(fields.size(), 7u);
    struct Expect {
        const char* name;
        DataType type;
        int size;
    } expect[] = {{"id", DataType::Long, 4},       {"code", DataType::Text, 10},  {"small", DataType::Integer, 2},
                  {"big", DataType::Long, 4},      {"qty", DataType::Double, 8},  {"flag", DataType::Boolean, 1},
                  {"note", DataType::Memo, 0}};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, QString::fromLatin1(expect[i].name));
        EXPECT_EQ(fields[i].type, expect[i].type) << expect[i].name;
        EXPECT_EQ(fields[i].size, expect[i].size) << expect[i].name;
        EXPECT_FALSE(fields[i].allowZeroLength);
    }
    EXPECT_TRUE(fields[0].autoIncrement);
}

TEST_F(DbTest, NamesCompareWithoutRegardToCase) {
    makeSample();
    EXPECT_TRUE(db.hasTable(QStringLiteral("SAMPLE")));
    EXPECT_EQ(db.storedName(QStringLiteral("sAmPlE")), QStringLiteral("Sample"));
    EXPECT_EQ(db.tableDef(QStringLiteral("SAMPLE")).field(QStringLiteral("CODE")).name, QStringLiteral("code"));
    TableDef again = db.createTableDef(QStringLiteral("SAMPLE"));
    again.appendField(FieldDef::text(QStringLiteral("x"), 5));
    EXPECT_EQ(vwtest::errorOf([&] { db.appendTableDef(again); }), jet::TableExists);
    EXPECT_EQ(vwtest::errorOf([&] { db.tableDef(QStringLiteral("nothing")); }), jet::ItemNotFound);
    EXPECT_EQ(vwtest::errorOf([&] { db.openRecordset(QStringLiteral("nothing")); }), jet::InputTableNotFound);
    TableDef dup = db.createTableDef(QStringLiteral("Dup"));
    dup.appendField(FieldDef::text(QStringLiteral("a"), 5));
    EXPECT_EQ(vwtest::errorOf([&] { dup.appendField(FieldDef::text(QStringLiteral("A"), 5)); }),
              jet::FieldDefinedTwice);
}

TEST_F(DbTest, TheEngineRefusesWhatJetRefuses) {
    makeSample();
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    rs.addNew();
    struct Case {
        const char* field;
        QVariant value;
        int error;
    } cases[] = {
        {"code", QStringLiteral("12345678901"), jet::FieldTooSmall},
        {"code", QStringLiteral(""), jet::ZeroLength},
        {"small", 32768, vw::err::Overflow},
        {"small", -32769, vw::err::Overflow},
        {"big", 2147483648.0, vw::err::Overflow},
        {"small", QStringLiteral("abc"), jet::ConversionError},
        {"qty", QStringLiteral("x1"), jet::ConversionError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vwtest::errorOf([&] { rs.setValue(QString::fromLatin1(c.field), c.value); }), c.error) << c.field;
    // What fits goes in, converted as Jet converts.
    rs.setValue(QStringLiteral("code"), QStringLiteral("1234567890"));
    rs.setValue(QStringLiteral("small"), QStringLiteral("2.5"));  // ties to even
    rs.setValue(QStringLiteral("big"), QStringLiteral("1,234"));
    rs.setValue(QStringLiteral("qty"), QStringLiteral("12.50"));
    rs.setValue(QStringLiteral("flag"), true);
    rs.update();
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("small")).toInt(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("big")).toInt(), 1234);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("qty")).toDouble(), 12.5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT flag FROM Sample")).toInt(), -1);
    // Statements are held to the same rules.
    EXPECT_EQ(vwtest::errorOf([&] { db.execute(QStringLiteral("INSERT INTO Sample (code) VALUES ('')")); }),
              jet::ZeroLength);
    EXPECT_EQ(vwtest::errorOf([&] { db.execute(QStringLiteral("INSERT INTO Sample (code) VALUES ('01234567890')")); }),
              jet::FieldTooSmall);
    EXPECT_EQ(vwtest::errorOf([&] { db.execute(QStringLiteral("INSERT INTO Sample (small) VALUES (40000)")); }),
              vw::err::Overflow);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 1);
}

TEST_F(DbTest, TextComparesWithoutRegardToCase) {
    makeSample();
    addSample(QStringLiteral("abc"), 1);
    addSample(QStringLiteral("ABD"), 2);
    addSample(QStringLiteral("aBe"), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT small FROM Sample WHERE code = ?"), {QStringLiteral("ABC")}).toInt(), 1);
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Sample WHERE code LIKE ? ESCAPE '\\' ORDER BY code"),
                               {likePrefix(QStringLiteral("ab"))});
    EXPECT_EQ(rs.recordCount(), 3);
    QStringList order;
    for (; !rs.eof(); rs.moveNext()) order << rs.value(QStringLiteral("code")).toString();
    EXPECT_EQ(order, (QStringList{"abc", "ABD", "aBe"}));
    // A typed % or _ is only itself.
    addSample(QStringLiteral("a%z"), 4);
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT * FROM Sample WHERE code LIKE ? ESCAPE '\\'"),
                               {likePrefix(QStringLiteral("a%"))})
                  .recordCount(),
              1);
}

TEST_F(DbTest, TransactionsAreAllOrNothing) {
    makeSample();
    {
        Transaction t(db);
        addSample(QStringLiteral("a"), 1);
        addSample(QStringLiteral("b"), 2);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 0);
    {
        Transaction t(db);
        addSample(QStringLiteral("a"), 1);
        {
            Transaction inner(db);
            addSample(QStringLiteral("b"), 2);
        }
        t.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 1);
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(DbTest, AnOpenRecordsetNeverBlocksAnotherConnection) {
    makeSample();
    {
        Transaction t(db);
        auto rs = db.openRecordset(QStringLiteral("Sample"));
        for (int i = 0; i < 1200; ++i) {
            rs.addNew();
            rs.setValue(QStringLiteral("code"), QString::number(i));
            rs.setValue(QStringLiteral("small"), i % 100);
            rs.update();
        }
        t.commit();
    }
    auto rs = db.openRecordset(QStringLiteral("Sample"));
    rs.moveNext();
    Database other = Database::open(path);
    EXPECT_NO_THROW(other.execute(QStringLiteral("DELETE FROM Sample WHERE small = 5")));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 1188);
}

TEST_F(DbTest, CompactionCopiesTheWholeDatabase) {
    makeSample();
    for (int i = 0; i < 50; ++i) addSample(QString::number(i), i);
    db.createQueryDef(QStringLiteral("qSample"), QStringLiteral("SELECT code, small FROM Sample"));
    db.close();
    const QString copy = folder.file(QStringLiteral("copy.mdb"));
    compactDatabase(path, copy);
    Database c = Database::open(copy);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInt(), 50);
    EXPECT_TRUE(c.hasQuery(QStringLiteral("QSAMPLE")));
    EXPECT_EQ(c.quickCheck(), QStringLiteral("ok"));
    c.close();
    EXPECT_EQ(vwtest::errorOf([&] { compactDatabase(path, copy); }), jet::DatabaseExists);
    EXPECT_EQ(vwtest::errorOf([&] { compactDatabase(folder.file(QStringLiteral("none.mdb")), folder.file("x.mdb")); }),
              jet::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("x.mdb"))));
}

TEST(JetSql, StoredQueryTextBecomesSqlite) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"SELECT Right([d],2)+' / '+Mid([d],5,2)+' / '+Left([d],4) AS x FROM t;",
         "SELECT substr(\"d\", -(2), 2)||' / '||substr(\"d\", 5, 2)||' / '||substr(\"d\", 1, 4) AS x FROM t;"},
        {"SELECT a + 1 FROM t", "SELECT a + 1 FROM t"},
        {"SELECT \"it\"\"s\" & b FROM t", "SELECT 'it\"s' || b FROM t"},
        {"SELECT 'o''k' + name FROM t", "SELECT 'o''k' || name FROM t"},
        {"SELECT UCase(a) FROM t", "SELECT upper(a) FROM t"},
    };
    for (const auto& c : cases) EXPECT_EQ(jetToSqlite(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite));
}

TEST_F(DbTest, ThaiNamesListInDictionaryOrder) {
    db.execute(QStringLiteral("CREATE TABLE names (n TEXT COLLATE NOCASE)"));
    // Leading vowels sort by the consonant after them; code point order puts them last.
    const QStringList typed = {QStringLiteral("ไข่"), QStringLiteral("กา"), QStringLiteral("เขียว"),
                               QStringLiteral("ขา"), QStringLiteral("โกะ"), QStringLiteral("Abc")};
    for (const QString& n : typed) db.execute(QStringLiteral("INSERT INTO names VALUES (?1)"), {n});
    auto rs = db.openRecordset(QStringLiteral("SELECT n FROM names ORDER BY n COLLATE thai"));
    QStringList got;
    for (; !rs.eof(); rs.moveNext()) got << rs.value(QStringLiteral("n")).toString();
    // Thai script first in the Thai locale; after one consonant, vowels in dictionary order.
    EXPECT_EQ(got, (QStringList{QStringLiteral("กา"), QStringLiteral("โกะ"), QStringLiteral("ขา"),
                                QStringLiteral("เขียว"), QStringLiteral("ไข่"), QStringLiteral("Abc")}));
}

// The collation decides some comparisons itself; its order must stay the collator's own.
TEST_F(DbTest, ThaiOrderIsTheCollatorsOrderForEveryKindOfText) {
    QCollator ref(QLocale(QLocale::Thai, QLocale::Thailand));
    ref.setCaseSensitivity(Qt::CaseInsensitive);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const auto inSql = [&](const QString& a, const QString& b) {
        return db.scalar(QStringLiteral("SELECT (?1 > ?2 COLLATE thai) - (?1 < ?2 COLLATE thai)"), {a, b}).toInt();
    };
    const QString longText = QString(600, QChar(u'ก')) + QStringLiteral("า");
    const char* const pairs[][2] = {
        {"", ""}, {"", "a"}, {"", " "}, {"", "\u200b"}, {"\u200b", "a"}, {"a", "A"}, {"abc", "ABD"},
        {"a1", "a10"}, {"a2", "a10"}, {"10", "9"}, {"0", "a"}, {"Z", "a"}, {"a b", "ab"}, {"a-b", "ab"},
        {"กา", "ขา"}, {"เขียว", "ขา"}, {"ไข่", "ไข"}, {"ไข่", "ไข้"}, {"โกะ", "กา"}, {"ก", "Abc"}, {"กา", "กา "},
        {"พาราเซตามอล 5 มก.", "พาราเซตามอล 10 มก."}, {"Paracetamol 5", "paracetamol 5"}, {"ยา A", "ยา a"},
        {"ยา1", "ยาก"}, {"เa", "เB"}, {"กa", "กB"}, {"a\u0301", "b"}, {"xA1", "xa2"}, {"a", "ab"}, {"Ab", "a"}, {"๑๒", "12"}, {"ก็", "ก"}, {"e\u0301", "\u00e9"}, {"\ufffd", "a"}, {"LONG", "ก"}, {"LONG", "LONG"},
    };
    const auto text = [&](const char* t) {
        if (QByteArray(t) == "LONG") return longText;
        return QString::fromUtf8(t);
    };
    for (int round = 0; round < 2; ++round)  // the second time from kept keys
        for (const auto& p : pairs) {
            const QString a = text(p[0]), b = text(p[1]);
            SCOPED_TRACE(QStringLiteral("%1 | %2").arg(a.left(20), b.left(20)).toStdString());
            EXPECT_EQ(inSql(a, b), sign(ref.compare(a, b)));
            EXPECT_EQ(inSql(b, a), sign(ref.compare(b, a)));
        }

    // Every pair of plain letters and digits after every kind of text before them and with
    // every kind after them, in one statement.
    const QStringList before = {"", "a", "A", "1", " ", "-", "ก", "เ", "แ", "โ", "ใ", "ไ", "ก่", "กั", "ๆ", "ฯ", "\u0e4c",
                                "\u0301", "é", "ß", "Æ", "ı", "l·", "ch", "ll", "\u200b", "\u00ad", "ค.", "๑"};
    const QStringList after = {"", "\u0301", "\u0e48", "ก", " "};
    QString plain;
    for (char c = '0'; c <= '9'; ++c) plain += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c) plain += QString(QLatin1Char(c)) + QLatin1Char(static_cast<char>(c - 32));
    db.execute(QStringLiteral("CREATE TABLE w (p INTEGER, t TEXT)"));
    QStringList texts;
    {
        Transaction t(db);
        for (int k = 0; k < before.size(); ++k)
            for (QChar c : plain)
                for (const QString& tail : after) {
                    db.execute(QStringLiteral("INSERT INTO w VALUES (?1, ?2)"), {k, before[k] + c + tail});
                }
        t.commit();
    }
    {
        auto all = db.openRecordset(QStringLiteral(
            "SELECT x.t AS a, y.t AS b, (x.t > y.t COLLATE thai) - (x.t < y.t COLLATE thai) AS r "
            "FROM w x JOIN w y ON x.p = y.p"));
        int pairsSeen = 0, wrong = 0;
        for (; !all.eof(); all.moveNext(), ++pairsSeen) {
            const QString a = all.value(0).toString(), b = all.value(1).toString();
            if (all.value(2).toInt() != sign(ref.compare(a, b)) && ++wrong <= 5)
                ADD_FAILURE() << a.toStdString() << " | " << b.toStdString();
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(pairsSeen, 100000);
    }

    // A random list of drug-like names, sorted by the engine and by the collator.
    const QString thai = QStringLiteral("กขคงจฉชซญดตถทนบปผพฟมยรลวศสหอฮะาิีึืุูเแโใไ่้๊๋็์ั ");
    const QString latin = QStringLiteral("abcxyzABCXYZ0123456789 .-/");
    std::mt19937 rng(20261226);
    QStringList names;
    for (int i = 0; i < 3000; ++i) {
        QString n;
        const int len = static_cast<int>(rng() % 14);
        for (int k = 0; k < len; ++k) {
            const QString& from = rng() % 3 ? thai : latin;
            n += from[static_cast<qsizetype>(rng() % from.size())];
        }
        names << n;
        if (i % 50 == 0) names << n.toUpper();  // texts equal but for case
    }
    db.execute(QStringLiteral("CREATE TABLE r (n TEXT)"));
    {
        Transaction t(db);
        for (const QString& n : names) db.execute(QStringLiteral("INSERT INTO r VALUES (?1)"), {n});
        t.commit();
    }
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) { return ref.compare(a, b) < 0; });
    auto rs = db.openRecordset(QStringLiteral("SELECT n FROM r ORDER BY n COLLATE thai"));
    QStringList got;
    for (; !rs.eof(); rs.moveNext()) got << rs.value(0).toString();
    ASSERT_EQ(got.size(), expected.size());
    int misplaced = 0;
    for (qsizetype i = 0; i < got.size(); ++i)
        if (ref.compare(got[i], expected[i]) != 0) ++misplaced;  // equal texts may stand in either order
    EXPECT_EQ(misplaced, 0);
}

TEST_F(DbTest, AFileThatIsNotADatabaseIsRefusedAndLeftAsItIs) {
    db.close();
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"empty.mdb", QByteArray()},
                 {"text.mdb", QByteArray("[settings]\nname=x\n")},
                 {"junk.mdb", QByteArray(8192, '\x5a')}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString file = folder.file(QString::fromUtf8(f.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        const QString copy = folder.file(QStringLiteral("copy-") + QString::fromUtf8(f.name));
        try {
            Database::open(file);
            ADD_FAILURE() << "opened";
        } catch (const vw::Error& e) {
            EXPECT_EQ(e.number(), jet::Unrecognized);
            EXPECT_TRUE(e.description().contains(QFileInfo(file).fileName())) << qPrintable(e.description());
            EXPECT_TRUE(e.description().endsWith(QStringLiteral(" [ข้อผิดพลาด 3343]"))) << qPrintable(e.description());
        }
        EXPECT_EQ(vwtest::errorOf([&] { Database::open(file, {.exclusive = true}); }), jet::Unrecognized);
        EXPECT_EQ(vwtest::errorOf([&] { compactDatabase(file, copy); }), jet::Unrecognized);
        EXPECT_FALSE(QFileInfo::exists(copy));
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), f.bytes);
    }
}

TEST_F(DbTest, ACompactionIntoAFolderThatCannotBeWrittenNamesTheDestination) {
    makeSample();
    db.close();
    // A plain file in the place of the folder cannot hold anything, whoever runs the test.
    QFile notAFolder(folder.file(QStringLiteral("out")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString destination = folder.file(QStringLiteral("out/copy.mdb"));
    try {
        compactDatabase(path, destination);
        FAIL() << "compacted";
    } catch (const vw::Error& e) {
        EXPECT_EQ(e.number(), jet::OpenedExclusively);
        EXPECT_TRUE(e.description().contains(QStringLiteral("copy.mdb"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QFileInfo(destination).absolutePath())) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QFileInfo(path).fileName())) << e.description().toStdString();
    }
}
