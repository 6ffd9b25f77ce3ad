#include "selection.h"

#include "formula_lexer.h"
#include "platform/db/database.h"

namespace vw::report {

using detail::Token;

const SourceColumn* SourceInfo::find(const QString& column) const {
    for (const auto& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool SourceInfo::names(const QString& table) const {
    return table.compare(name, Qt::CaseInsensitive) == 0 ||
           (!alias.isEmpty() && table.compare(alias, Qt::CaseInsensitive) == 0);
}

namespace {

// What SQLite's parser takes, with room for the statement around the condition: about 30
// nested levels of and/or in parentheses fill its stack, and a run of comparisons counts
// one level of its expression tree each, up to 1,000.
constexpr int kMaxDepth = 24;
constexpr int kMaxComparisons = 500;

class Parser {
public:
    Parser(const QString& formula, const SourceInfo& source)
        : f_(formula), src_(source), toks_(detail::tokenize(formula, what())) {}

    CompiledSelection run() {
        CompiledSelection out;
        if (toks_.front().kind == Token::End) return out;
        out.where = orExpr(0);
        if (cur().kind != Token::End) fail(cur(), QStringLiteral("ไม่คาดว่าจะพบ '%1'").arg(cur().text));
        out.params = params_;
        return out;
    }

private:
    struct Value {
        QString sql;
        SourceColumn::Kind kind;
        Token tok;
    };

    static QString what() { return QStringLiteral("สูตรเลือกข้อมูล"); }
    const Token& cur() const { return toks_[at_]; }
    [[noreturn]] void fail(const Token& t, const QString& problem) const {
        detail::formulaError(what(), f_, t.pos, problem);
    }
    bool isWord(const Token& t, const char* w) const {
        return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // A run of one operator is joined flat: one pair of parentheses per operator would nest
    // as deep as the run is long, and SQLite's parser refuses a long list of alternatives.
    QString orExpr(int depth) {
        QStringList terms{andExpr(depth)};
        while (isWord(cur(), "or")) {
            ++at_;
            terms << andExpr(depth);
        }
        return joined(terms, QStringLiteral(" OR "));
    }

    QString andExpr(int depth) {
        QStringList terms{notExpr(depth)};
        while (isWord(cur(), "and")) {
            ++at_;
            terms << notExpr(depth);
        }
        return joined(terms, QStringLiteral(" AND "));
    }

    static QString joined(const QStringList& terms, const QString& op) {
        return terms.size() == 1 ? terms.front() : QLatin1Char('(') + terms.join(op) + QLatin1Char(')');
    }

    QString notExpr(int depth) {
        if (depth > kMaxDepth) fail(cur(), QStringLiteral("สูตรซ้อนกันลึกเกินไป"));
        if (isWord(cur(), "not")) {
            ++at_;
            return QStringLiteral("(NOT %1)").arg(notExpr(depth + 1));
        }
        if (cur().kind == Token::LParen) {
            const Token open = cur();
            ++at_;
            QString inner = orExpr(depth + 1);
            if (cur().kind != Token::RParen) fail(open, QStringLiteral("วงเล็บเปิดไม่มีวงเล็บปิด"));
            ++at_;
            return inner;
        }
        return comparison();
    }

    QString comparison() {
        if (++comparisons_ > kMaxComparisons)
            fail(cur(), QStringLiteral("สูตรมีเงื่อนไขมากเกินไป (ได้ไม่เกิน %1 เงื่อนไข)").arg(kMaxComparisons));
        const Value a = value();
        if (cur().kind != Token::Op)
            fail(cur(), cur().kind == Token::End ? QStringLiteral("สูตรจบก่อนมีเครื่องหมายเปรียบเทียบ")
                                                 : QStringLiteral("ต้องมีเครื่องหมายเปรียบเทียบ (= <> < <= > >=) แต่พบ '%1'")
                                                       .arg(cur().text));
        const Token op = cur();
        ++at_;
        const Value b = value();
        const bool text = a.kind == SourceColumn::Text || b.kind == SourceColumn::Text;
        const bool number = a.kind == SourceColumn::Number || b.kind == SourceColumn::Number;
        if (text && number)
            fail(op, QStringLiteral("เปรียบเทียบข้อความกับตัวเลขไม่ได้ (%1 กับ %2); ค่าข้อความต้องอยู่ในเครื่องหมายคำพูด")
                         .arg(a.tok.text, b.tok.text));
        // Text compares as the database compares it: without regard to case.
        return QStringLiteral("(%1 %2 %3%4)").arg(a.sql, op.text, b.sql, text ? QStringLiteral(" COLLATE NOCASE") : QString());
    }

    Value value() {
        const Token t = cur();
        switch (t.kind) {
        case Token::Field: {
            if (!src_.names(t.table))
                fail(t, QStringLiteral("รายงานนี้อ่านข้อมูลจาก %1 ไม่ใช่ %2").arg(src_.alias.isEmpty() ? src_.name : src_.alias, t.table));
            const SourceColumn* c = src_.find(t.field);
            if (!c) fail(t, QStringLiteral("ไม่พบฟิลด์ %1 ใน %2").arg(t.field, src_.name));
            ++at_;
            return {vw::db::quoteIdentifier(c->name), c->kind, t};
        }
        case Token::Text:
            ++at_;
            params_ << t.text;
            return {QStringLiteral("?"), SourceColumn::Text, t};
        case Token::Number:
            ++at_;
            params_ << t.text.toDouble();
            return {QStringLiteral("?"), SourceColumn::Number, t};
        case Token::End: fail(t, QStringLiteral("สูตรจบก่อนครบเงื่อนไข"));
        case Token::Word:
            fail(t, QStringLiteral("ไม่รู้จัก '%1'; ฟิลด์ต้องเขียนเป็น {ตาราง.ฟิลด์} และข้อความต้องอยู่ในเครื่องหมายคำพูด").arg(t.text));
        default: fail(t, QStringLiteral("ไม่คาดว่าจะพบ '%1'").arg(t.text));
        }
    }

    const QString& f_;
    const SourceInfo& src_;
    std::vector<Token> toks_;
    size_t at_ = 0;
    int comparisons_ = 0;
    QVariantList params_;
};

}  // namespace

CompiledSelection compileSelection(const QString& formula, const SourceInfo& source) {
    return Parser(formula, source).run();
}

}  // namespace vw::report
