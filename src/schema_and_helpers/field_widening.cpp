#include "field_widening.h"

#include "platform/core/message_sink.h"
#include "platform/db/database.h"

#include <QCoreApplication>

namespace Vantrel_Module {

void ChangeFieldSize(const QString& databasePath, const QString& tableName, const QString& fieldName,
                     qint16 newSize) {
    namespace db = vw::db;
    db::Database conn;
    try {
        conn = db::Database::open(databasePath);
        db::TableDef table = conn.tableDef(tableName);
        const db::FieldDef old = table.field(fieldName);
        if (old.type != db::DataType::Text || old.size == newSize) {
            conn.close();
            return;
        }
        const QString temp = QStringLiteral("temp");
        // All or nothing: a value is never left only in temp, and no column is lost.
        db::Transaction t(conn);
        table.appendField(table.createField(temp, db::DataType::Text, newSize));
        table.setAllowZeroLength(temp, true);
        table.setDefaultValue(temp, QStringLiteral("\"\""));
        // Both names are the table's own, checked above, and quoted.
        conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3")
                         .arg(db::quoteIdentifier(table.name()), db::quoteIdentifier(temp),
                              db::quoteIdentifier(old.name)));
        table.deleteField(old.name);
        table.renameField(temp, fieldName);
        t.commit();
        conn.close();
    } catch (const std::exception& e) {
        if (conn.isOpen()) conn.close();  // rolls back what the transaction had not committed
        const auto* err = dynamic_cast<const vw::Error*>(&e);
        const QString text = QString::number(err ? err->number() : 0) + QStringLiteral("\r\n") + vw::describe(e) +
                             QStringLiteral("\r\nChange Field Size Routine");
        vw::msgBox(text, vw::MsgButtons::Ok, vw::MsgIcon::Critical, QCoreApplication::applicationName());
    }
}

void WidenPrintBatchExtFields(const QString& databasePath) {
    for (const char* field : {"dexpand2", "dexpand3"})
        ChangeFieldSize(databasePath, QStringLiteral("printpackext"), QString::fromLatin1(field), 50);
}

}  // namespace Vantrel_Module
