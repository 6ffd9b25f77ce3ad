#pragma once

// The tokens of selection and formula texts; shared by their two parsers.

#include <QString>
#include <vector>

namespace vw::report::detail {

struct Token {
    enum Kind { Field, Text, Number, Op, Word, LParen, RParen, End };
    Kind kind = End;
    QString text;   // Text: the value; Number: the digits; Op: the operator; Word: as written
    QString table;  // Field: {table.field}
    QString field;
    int pos = 0;    // 1-based character position in the formula
};

// Raises FormulaError with the position on an unterminated literal or field, or a
// character that belongs to no token. `what` names the text in the message.
std::vector<Token> tokenize(const QString& formula, const QString& what);

[[noreturn]] void formulaError(const QString& what, const QString& formula, int pos, const QString& problem);

}  // namespace vw::report::detail
