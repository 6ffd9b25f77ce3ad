// Carries the Jet SQL of stored queries over to SQLite's dialect.
#include "database.h"

#include <QSet>
#include <vector>

namespace vw::db {

namespace {

// Rewrites Jet SQL for SQLite token by token, without building a parse tree, so whatever it does
// not recognise passes through unchanged. jetToSqlite cuts the statement into tokens, with
// literals and bracketed names already requoted, and render joins them again over a half-open
// range. On the way it turns text joins into || and hands a name followed by "(" to renderCall,
// which renders the arguments through render again, so nested calls are carried over too. No state
// is shared beyond a constant set of function names.
enum class Kind { Ident, Number, String, Punct, Space };

struct Token {
    Kind kind;
    QString text;
};

// Spaces are kept as tokens, so joining the texts gives back the layout. An unclosed quote or
// bracket runs to the end of the statement instead of failing.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar ch = s[i];
        if (ch.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace()) ++j;
            out.push_back({Kind::Space, s.mid(i, j - i)});
            i = j;
        } else if (ch == u'\'' || ch == u'"') {
            // Jet takes both quotes for text; a doubled quote stands for itself.
            const QChar q = ch;
            QString body;
            int j = i + 1;
            while (j < n) {
                if (s[j] == q) {
                    if (j + 1 < n && s[j + 1] == q) {
                        body += q;
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += s[j++];
            }
            // The body holds plain characters by now, so only single quotes need doubling: "it's"
            // becomes 'it''s'.
            out.push_back({Kind::String, u'\'' + body.replace(u'\'', QStringLiteral("''")) + u'\''});
            i = j + 1;
        } else if (ch == u'[') {
            int j = s.indexOf(u']', i);
            if (j < 0) j = n;
            out.push_back({Kind::Ident, quoteIdentifier(s.mid(i + 1, j - i - 1))});
            i = j + 1;
        } else if (ch.isLetter() || ch == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
            out.push_back({Kind::Ident, s.mid(i, j - i)});
            i = j;
        } else if (ch.isDigit()) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            out.push_back({Kind::Number, s.mid(i, j - i)});
            i = j;
        } else {
            out.push_back({Kind::Punct, QString(ch)});
            ++i;
        }
    }
    return out;
}

// Names in lower case, as callers fold theirs before looking them up. Len is absent because it
// gives a number, so Len(a) + 1 stays an addition.
const QSet<QString>& textFunctions() {
    static const QSet<QString> f{QStringLiteral("right"), QStringLiteral("left"),  QStringLiteral("mid"),
                                 QStringLiteral("trim"),  QStringLiteral("ltrim"), QStringLiteral("rtrim"),
                                 QStringLiteral("ucase"), QStringLiteral("lcase"), QStringLiteral("format")};
    return f;
}

int prevSolid(const std::vector<Token>& t, int i) {
    for (int j = i - 1; j >= 0; --j)
        if (t[j].kind != Kind::Space) return j;
    return -1;
}

int nextSolid(const std::vector<Token>& t, int i) {
    for (int j = i + 1; j < static_cast<int>(t.size()); ++j)
        if (t[j].kind != Kind::Space) return j;
    return -1;
}

// Is the operand that ends at token j a text: a literal or a call of a text function?
bool textEndsAt(const std::vector<Token>& t, int j) {
    if (j < 0) return false;
    if (t[j].kind == Kind::String) return true;
    if (t[j].kind == Kind::Punct && t[j].text == QLatin1String(")")) {
        int depth = 0;
        for (int k = j; k >= 0; --k) {
            // A literal's text includes its quotes, so a bracket inside a literal never counts
            // here.
            if (t[k].text == QLatin1String(")")) ++depth;
            else if (t[k].text == QLatin1String("(") && --depth == 0) {
                const int f = prevSolid(t, k);
                return f >= 0 && t[f].kind == Kind::Ident && textFunctions().contains(t[f].text.toLower());
            }
        }
    }
    return false;
}

bool textStartsAt(const std::vector<Token>& t, int j) {
    if (j < 0) return false;
    if (t[j].kind == Kind::String) return true;
    // The "(" is required, so that a column merely named Left is not taken for text.
    if (t[j].kind == Kind::Ident && textFunctions().contains(t[j].text.toLower())) {
        const int p = nextSolid(t, j);
        return p >= 0 && t[p].text == QLatin1String("(");
    }
    return false;
}

// Splits the arguments of the call whose "(" is at open; returns the index of its ")".
int callArguments(const std::vector<Token>& t, int open, std::vector<std::pair<int, int>>& args) {
    int depth = 0;
    int start = open + 1;
    for (int k = open; k < static_cast<int>(t.size()); ++k) {
        if (t[k].text == QLatin1String("(")) ++depth;
        else if (t[k].text == QLatin1String(")")) {
            if (--depth == 0) {
                args.emplace_back(start, k);
                return k;
            }
        } else if (t[k].text == QLatin1String(",") && depth == 1) {
            args.emplace_back(start, k);
            start = k + 1;
        }
    }
    return -1;
}

// Declared ahead because render and renderCall call each other.
QString render(const std::vector<Token>& t, int from, int to);

QString renderCall(const std::vector<Token>& t, int name, int open, int* end) {
    std::vector<std::pair<int, int>> args;
    const int close = callArguments(t, open, args);
    if (close < 0) return QString();
    *end = close;
    QStringList a;
    for (auto [b, e] : args) a << render(t, b, e).trimmed();
    const QString f = t[name].text.toLower();
    // Both operands go in by one arg call, so a %2 inside the first is not replaced in turn. The
    // brackets negate a compound count as a whole: Right(x, n + 1) gives substr(x, -(n + 1), n +
    // 1).
    if (f == QLatin1String("right") && a.size() == 2) return QStringLiteral("substr(%1, -(%2), %2)").arg(a[0], a[1]);  // Right(x, 0) is ""
    if (f == QLatin1String("left") && a.size() == 2) return QStringLiteral("substr(%1, 1, %2)").arg(a[0], a[1]);
    if (f == QLatin1String("mid") && a.size() == 3) return QStringLiteral("substr(%1, %2, %3)").arg(a[0], a[1], a[2]);
    if (f == QLatin1String("mid") && a.size() == 2) return QStringLiteral("substr(%1, %2)").arg(a[0], a[1]);
    if (f == QLatin1String("ucase")) return QStringLiteral("upper(%1)").arg(a.join(QStringLiteral(", ")));
    if (f == QLatin1String("lcase")) return QStringLiteral("lower(%1)").arg(a.join(QStringLiteral(", ")));
    if (f == QLatin1String("len")) return QStringLiteral("length(%1)").arg(a.join(QStringLiteral(", ")));
    return t[name].text + u'(' + a.join(QStringLiteral(", ")) + u')';
}

QString render(const std::vector<Token>& t, int from, int to) {
    QString out;
    for (int i = from; i < to; ++i) {
        const Token& tok = t[i];
        if (tok.kind == Kind::Ident) {
            const int p = nextSolid(t, i);
            // Keywords before a bracket take this path too: IN (1,2) comes out as IN(1, 2), with
            // the same meaning.
            if (p >= 0 && p < to && t[p].text == QLatin1String("(")) {
                int end = -1;
                const QString call = renderCall(t, i, p, &end);
                // For an unclosed call end stays -1, and the name is then written as it stands.
                if (end >= 0) {
                    out += call;
                    i = end;
                    continue;
                }
            }
            out += tok.text;
        } else if (tok.kind == Kind::Punct && tok.text == QLatin1String("&")) {
            out += QStringLiteral("||");
        } else if (tok.kind == Kind::Punct && tok.text == QLatin1String("+") &&
                   (textEndsAt(t, prevSolid(t, i)) || textStartsAt(t, nextSolid(t, i)))) {
            out += QStringLiteral("||");
        } else {
            out += tok.text;
        }
    }
    return out;
}

}  // namespace

QString jetToSqlite(const QString& jetSql) {
    const auto tokens = tokenize(jetSql);
    return render(tokens, 0, static_cast<int>(tokens.size()));
}

}  // namespace vw::db
