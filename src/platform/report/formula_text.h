#pragma once

#include <QString>
#include <QVariant>

namespace vw::report {

// A text as a text literal of a formula: in single quotes, a quote inside doubled, so that
// no character of it can end the literal or change the formula. Screens write every typed
// value into a selection or a formula through this.
QString formulaTextLiteral(const QString& text);

// "name = 'text'": what a screen hands to Formulas(i) to set the named formula to a text.
QString formulaAssignment(const QString& name, const QString& text);

// A Formulas(i) entry read: the formula's name and its value (a QString or a double).
struct FormulaAssignment {
    QString name;
    QVariant value;
};

// Reads "name = value" where the value is a text literal in single or double quotes or a
// number. Anything else raises FormulaError naming the position.
FormulaAssignment parseFormulaAssignment(const QString& text);

}  // namespace vw::report
