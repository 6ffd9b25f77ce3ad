#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

// The four one-row settings tables (constant, editrpt, constant1, setprinter) as the
// settings form shows and stores them, apart from the form.
namespace vw::settings {

enum class FieldKind {
    Text,         // NullToBlank both ways
    WholeNumber,  // shown as a whole-number text; stored as that number (empty or not a number: 0)
    ExpiryBase,   // constant.autocal: the control is ticked when the expiry counts from the packing date
    YesNo,        // editrpt.use: ticked when the stored value is true (-1)
};

struct FieldBinding {
    QString table;
    QString field;
    // The control's name on the form. For the expiry base it is "Option1(1)" ("วันบรรจุ"),
    // whose tick is the value; "Option1(0)" is its other half.
    QString control;
    FieldKind kind;
};

// Every field the form edits, table by table in the order the form loads them.
const std::vector<FieldBinding>& SettingsBindings();
// constant, editrpt, constant1, setprinter.
const QStringList& SettingsTables();

// What the form's controls hold, by control name: a QString for boxes and combos, a bool
// for "Option1(1)" and "Check1".
using FormValues = std::map<QString, QVariant>;

QVariant ShownValue(const QVariant& stored, FieldKind kind);
QVariant StoredValue(const QVariant& shown, FieldKind kind);

// What the form's controls receive when it is activated: values only for the tables that
// hold a row (an empty table leaves its controls as they are). A field that cannot be read
// is shown as a failure and the next one is read.
struct LoadedSettings {
    FormValues values;
    QStringList tablesWithRow;
};
LoadedSettings LoadSettings(const vw::db::Database& db);

// The print method box reads 0 (an empty constant1, or a method of 0 or Null): the form then
// shows "Y" for direct printing, method "1" and sticker code "0001".
bool NeedsPrintMethodDefaults(const QString& printMethodText);
void ApplyPrintMethodDefaults(FormValues& values);

// The control that each code box stands behind, and the list entries, by position, that
// the code stands for.
struct CodeCombo {
    QString combo;    // "Combo(4)"
    QString codeBox;  // "Text(7)"
    QStringList entries;
};
const std::vector<CodeCombo>& CodeCombos();
// The entry a code box's text shows; nothing when the text is not a whole number or has
// no entry (the combo's text then stays as it is).
std::optional<QString> EntryForCode(const CodeCombo& c, const QString& codeText);

// The numeric value of a box's text as the layout rules read it: the number it begins
// with, 0 when none.
double NumericText(const QString& text);

// A report-file box's text is a bare file name in the application folder. Returns the
// message for a name that is not (a path, "..", a separator); nothing when it is fine.
std::optional<QString> CheckReportFileName(const QString& text);

// Whether an administrator (level 2) has a password that can log in.
bool AdministratorCanLogIn(const vw::db::Database& db);

enum class SaveScope {
    WithoutPrinters,  // before the layout editor: constant, editrpt, constant1
    All,              // the exit button: the four tables
};

// Checks the values, then writes each table's first row (or adds it when the table is
// empty) in one transaction: all or nothing. Returns the message to show when nothing was
// stored; nothing when every table was stored. A refusal of one control's value names that
// control in refusedControl, for the form to put the focus there; empty when none is at fault.
std::optional<QString> SaveSettings(const vw::db::Database& db, const FormValues& values, SaveScope scope,
                                    QString* refusedControl = nullptr);

// The refusal texts.
QString LoginWithoutAdministratorMessage();
QString SaveFailedMessage(const QString& description);

}  // namespace vw::settings
