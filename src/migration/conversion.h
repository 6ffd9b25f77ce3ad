#pragma once

#include "platform/db/database.h"
#include "platform/db/table_source.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The conversion of an earlier edition's database to the version 2.1 table set: the live
// database is backed up under a name that overwrites nothing, the template is filled in a
// temporary file with the rows of six old tables in one transaction, checked, flushed, and
// renamed over vantrelw.mdb in one step.
namespace vw::migration {

enum class Carry { Text, Number };

struct CarriedField {
    const char* name;
    Carry how;
};

struct CarriedTable {
    const char* table;
    QString label;  // what the form shows while the table is copied
    std::vector<CarriedField> fields;
};

// The six tables in copy order, each with its fields in copy order.
const std::vector<CarriedTable>& CarriedTables();

// A text through NullToBlank; a number as the whole number that FormatNumberText with no
// decimals writes, as a number and never as that text (0 for Null, empty and non-numeric
// values; 2.75 gives 3).
QVariant CarryValue(const QVariant& old, Carry how);

// Where the start-up keeps a Jet file it found as the database: the conversion takes it as
// the earlier database while this marker names it.
inline constexpr const char* kJetMarker = "vantrelw.jet";
// The kept Jet file the marker names, when it is there; else empty.
QString PendingJetDatabase(const QString& folder);

// oldvantrel.mdb, or the first of oldvantrel-2.mdb, oldvantrel-3.mdb, ... that does not exist.
QString UnusedBackupName(const QString& folder, const QString& base = QStringLiteral("oldvantrel"));

// Copies a file to a name that must not exist yet, through a flushed temporary: the target
// either does not exist or is the whole copy. Fails (3204) when the target exists.
void CopyWithoutOverwrite(const QString& from, const QString& to);

struct ConversionProgress {
    std::function<void(const QString& label, qint64 rows)> tableStarted;
    std::function<void(qint64 done)> rowsCopied;  // called every few hundred rows and at a table's end
};

struct ConversionResult {
    bool ok = false;
    QString message;     // the one message the form shows
    QString backupPath;  // the backup of the live database, when one was made
    QString sourcePath;  // the database the rows were read from
};

struct ConversionOptions {
    // Called at each named point; tests end the process there.
    std::function<void(std::string_view)> probe;
    // Whether the shared connection is closed for the rename and opened again on the new file.
    bool reopenShared = true;
};

// The message that refuses the folder's earlier database (the kept Jet file, else
// vantrelw.mdb) when it holds none of the six tables: no database of an earlier edition.
// Nothing when it holds one, or cannot be read (the conversion then says why).
std::optional<QString> SourceRefusal(const QString& folder);

// The whole conversion in the folder. Never raises: every failure leaves vantrelw.mdb as it
// was and comes back in the result's message. A source holding none of the six tables is
// refused before any file is written. The new database keeps the old file's mode, holds the
// reserved administrator (added without a password when the carried users lack him), and
// has the login switched off while no administrator has a password.
ConversionResult ConvertToVersion21(const QString& folder, const ConversionProgress& progress = {},
                                    const ConversionOptions& options = {});

// The question asked before the conversion starts.
QString ConfirmationText(const QString& folder);

}  // namespace vw::migration
