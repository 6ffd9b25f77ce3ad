#pragma once

#include <QString>

namespace Vantrel_Module {

// Gives a Text column of a table in the database file at databasePath a new size,
// keeping its values: the column is rebuilt as the last column, under the name as passed,
// allowing the empty text and with it as default. A column that is not Text, or already
// has the size, is left alone. Runs on a connection of its own, in one transaction: a
// failure changes nothing and is shown (critical, titled with the application's name).
void ChangeFieldSize(const QString& databasePath, const QString& tableName, const QString& fieldName,
                     qint16 newSize);

// dexpand2 and dexpand3 of printpackext carry the drug's description and advice, which
// the drug form lets hold 50 characters: older databases made them 20.
void WidenPrintBatchExtFields(const QString& databasePath);

}  // namespace Vantrel_Module
