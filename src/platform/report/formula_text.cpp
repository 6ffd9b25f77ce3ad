#include "formula_text.h"

#include "formula_lexer.h"

namespace vw::report {

using detail::Token;

QString formulaTextLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (QChar c : text) {
        if (c == u'\'') out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

QString formulaAssignment(const QString& name, const QString& text) {
    return name + QStringLiteral(" = ") + formulaTextLiteral(text);
}

FormulaAssignment parseFormulaAssignment(const QString& text) {
    const QString what = QStringLiteral("สูตร");
    const auto toks = detail::tokenize(text, what);
    size_t i = 0;
    if (toks[i].kind != Token::Word)
        detail::formulaError(what, text, toks[i].pos, QStringLiteral("ต้องขึ้นต้นด้วยชื่อสูตร"));
    FormulaAssignment a;
    a.name = toks[i++].text;
    if (toks[i].kind != Token::Op || toks[i].text != QLatin1String("="))
        detail::formulaError(what, text, toks[i].pos, QStringLiteral("ต้องมีเครื่องหมาย = หลังชื่อสูตร"));
    ++i;
    if (toks[i].kind == Token::Text) {
        a.value = toks[i].text;
    } else if (toks[i].kind == Token::Number) {
        a.value = toks[i].text.toDouble();
    } else {
        detail::formulaError(what, text, toks[i].pos,
                             QStringLiteral("ค่าของสูตรต้องเป็นข้อความในเครื่องหมายคำพูดหรือตัวเลข"));
    }
    ++i;
    if (toks[i].kind != Token::End)
        detail::formulaError(what, text, toks[i].pos, QStringLiteral("มีข้อความเกินหลังค่าของสูตร"));
    return a;
}

}  // namespace vw::report
