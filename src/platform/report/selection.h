#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace vw::report {

// The columns of a report's record source, as the selection and the template are checked
// against them.
struct SourceColumn {
    enum Kind { Text, Number, Other };
    QString name;  // as stored
    Kind kind = Text;
};

struct SourceInfo {
    QString name;   // the table or stored query of the data file
    QString alias;  // another name the formulas may use for it; may be empty
    std::vector<SourceColumn> columns;

    // The column of that name (without regard to case), or null.
    const SourceColumn* find(const QString& column) const;
    bool names(const QString& table) const;  // the source's name or its alias
};

// A record selection as a WHERE condition whose values are all bound parameters.
struct CompiledSelection {
    QString where;  // empty: every record
    QVariantList params;
};

// Reads a selection formula: {table.field} references, text literals in single or double
// quotes (a doubled quote is a quote inside), numbers, = <> < <= > >=, and, or, not and
// parentheses. Every field is checked against the source; texts compare without regard to
// case. A blank formula selects every record. Raises FormulaError on anything else.
CompiledSelection compileSelection(const QString& formula, const SourceInfo& source);

}  // namespace vw::report
