#pragma once

#include "platform/core/message_sink.h"
#include "platform/core/number_text.h"
#include "platform/db/database.h"
#include "schema_and_helpers/vantrel_module.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << (v.isValid() ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString()).toStdString()
                        : std::string("Null"));
}

// A fresh, empty vantrelw.mdb opened as the shared database, with messages recorded.
class SharedDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vantrel_Module::ResetModuleState();
        path = folder.file(QStringLiteral("vantrelw.mdb"));
        vw::db::createDatabase(path).close();
        Vantrel_Module::SharedDatabase = vw::db::Database::open(path);
        scope = std::make_unique<vw::ScopedMessageSink>(sink);
    }
    void TearDown() override {
        scope.reset();
        Vantrel_Module::ResetModuleState();
    }

    vw::db::Database& db() { return Vantrel_Module::SharedDatabase; }

    // Every column of a table as "name:type" with the text length: "dcode:T20 dunit1:D".
    QString columnsOf(const QString& table) {
        QStringList out;
        for (const auto& f : db().tableDef(table).fields()) out << f.name + u':' + typeCode(f);
        return out.join(u' ');
    }
    static QString typeCode(const vw::db::FieldDef& f) {
        using vw::db::DataType;
        switch (f.type) {
        case DataType::Text: return QStringLiteral("T%1").arg(f.size);
        case DataType::Integer: return QStringLiteral("I");
        case DataType::Long: return QStringLiteral("L");
        case DataType::Double: return QStringLiteral("D");
        default: return QStringLiteral("?%1").arg(static_cast<int>(f.type));
        }
    }
    // The stored definitions of every object, to see that nothing changed.
    QString schemaText() {
        auto rs = db().openRecordset(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        QString out;
        for (; !rs.eof(); rs.moveNext())
            out += rs.value(0).toString() + u' ' + rs.value(1).toString() + u' ' + rs.value(2).toString() + u'\n';
        return out;
    }

    vwtest::TempFolder folder;
    QString path;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
};

// "prefix01:T20 prefix02:T20 ..." for numbered runs of columns in the expected lists.
inline QString run(const QString& prefix, int first, int last, int digits, const QString& type) {
    QStringList out;
    for (int n = first; n <= last; ++n) out << prefix + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')) + u':' + type;
    return out.join(u' ');
}
