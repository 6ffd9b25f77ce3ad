#include "formula_lexer.h"

#include "report_errors.h"

namespace vw::report::detail {

void formulaError(const QString& what, const QString& formula, int pos, const QString& problem) {
    raiseReport(rpterr::FormulaError, QStringLiteral("%1ไม่ถูกต้อง ที่ตำแหน่ง %2: %3\n%4")
                                          .arg(what)
                                          .arg(pos)
                                          .arg(problem, formula));
}

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

std::vector<Token> tokenize(const QString& f, const QString& what) {
    std::vector<Token> out;
    const qsizetype n = f.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = static_cast<int>(i + 1);
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside is one quote; nothing else in a literal is special.
            QString v;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (f[j] == c) {
                    if (j + 1 < n && f[j + 1] == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                v += f[j++];
            }
            if (!closed) formulaError(what, f, t.pos, QStringLiteral("ข้อความไม่มีเครื่องหมายคำพูดปิด"));
            t.kind = Token::Text;
            t.text = v;
            i = j;
        } else if (c == u'{') {
            const qsizetype close = f.indexOf(u'}', i + 1);
            if (close < 0) formulaError(what, f, t.pos, QStringLiteral("ชื่อฟิลด์ไม่มีวงเล็บปีกกาปิด"));
            const QString inner = f.mid(i + 1, close - i - 1).trimmed();
            const qsizetype dot = inner.indexOf(u'.');
            t.kind = Token::Field;
            if (dot > 0) {
                t.table = inner.left(dot).trimmed();
                t.field = inner.mid(dot + 1).trimmed();
            }
            if (t.table.isEmpty() || t.field.isEmpty())
                formulaError(what, f, t.pos,
                             QStringLiteral("ฟิลด์ต้องเขียนเป็น {ตาราง.ฟิลด์} แต่พบ {%1}").arg(inner));
            t.text = f.mid(i, close - i + 1);
            i = close + 1;
        } else if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < n && f[j].unicode() < 128 && f[j].isDigit()) ++j;
            if (j + 1 < n && f[j] == u'.' && f[j + 1].unicode() < 128 && f[j + 1].isDigit()) {
                ++j;
                while (j < n && f[j].unicode() < 128 && f[j].isDigit()) ++j;
            }
            if (j < n && isWordChar(f[j]))
                formulaError(what, f, t.pos, QStringLiteral("ตัวเลขไม่ถูกต้อง"));
            t.kind = Token::Number;
            t.text = f.mid(i, j - i);
            i = j;
        } else if (c == u'=' ) {
            t.kind = Token::Op;
            t.text = QStringLiteral("=");
            ++i;
        } else if (c == u'<' || c == u'>') {
            t.kind = Token::Op;
            t.text = c;
            ++i;
            if (i < n && (f[i] == u'=' || (c == u'<' && f[i] == u'>'))) t.text += f[i++];
        } else if (c == u'-') {
            // Only as the sign of a number.
            qsizetype j = i + 1;
            while (j < n && f[j].isSpace()) ++j;
            if (j >= n || !(f[j].unicode() < 128 && f[j].isDigit()))
                formulaError(what, f, t.pos, QStringLiteral("ไม่รู้จักเครื่องหมาย '-'"));
            qsizetype k = j;
            while (k < n && f[k].unicode() < 128 && f[k].isDigit()) ++k;
            if (k + 1 < n && f[k] == u'.' && f[k + 1].unicode() < 128 && f[k + 1].isDigit()) {
                ++k;
                while (k < n && f[k].unicode() < 128 && f[k].isDigit()) ++k;
            }
            if (k < n && isWordChar(f[k])) formulaError(what, f, t.pos, QStringLiteral("ตัวเลขไม่ถูกต้อง"));
            t.kind = Token::Number;
            t.text = u'-' + f.mid(j, k - j);
            i = k;
        } else if (c == u'(') {
            t.kind = Token::LParen;
            t.text = c;
            ++i;
        } else if (c == u')') {
            t.kind = Token::RParen;
            t.text = c;
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(f[j])) ++j;
            t.kind = Token::Word;
            t.text = f.mid(i, j - i);
            i = j;
        } else {
            formulaError(what, f, t.pos, QStringLiteral("ไม่รู้จักเครื่องหมาย '%1'").arg(c));
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.kind = Token::End;
    end.pos = static_cast<int>(n + 1);
    out.push_back(end);
    return out;
}

}  // namespace vw::report::detail
