/*
 * Turns the XML description of a report into a checked Template, or raises an error that names the
 * file and line. Reader walks the stream once, forwards only: run() handles the top-level elements
 * and passes bands down to readItems(), which builds lines, boxes and texts, with valueRun()
 * reading the elements that stand for values. At each element the attributes are read and checked
 * through Attrs before the stream moves on, because error messages take the element's name and
 * line from the current position. Rules that span elements are checked once the whole report has
 * been read.
 */
#include "report_template.h"

#include "report_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

namespace vw::report {

// Gives the sheet as it is read, with the sides swapped for landscape: A4 is 210 x 297 upright and
// 297 x 210 on its side.
QSizeF PageSetup::sizeMM() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    const bool landscape = orientation == QPageLayout::Landscape;
    return landscape ? QSizeF(s.height(), s.width()) : s;
}

QPageLayout PageSetup::layout() const {
    // The margins are zero on purpose: the device then spans the whole sheet. The template's own
    // margins stay in PageSetup::margins and are not passed to the device.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Ignores case and returns null when there is no such formula. readFormulas() refuses names that
// differ only in case, so a parsed template has at most one match. The pointer goes into the
// formulas vector and is lost when that grows.
FormulaDef* Template::formula(const QString& name) {
    for (auto& f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const FormulaDef* Template::formula(const QString& name) const {
    // The cast is harmless because the other overload changes nothing itself; the result is const
    // again on return.
    return const_cast<Template*>(this)->formula(name);
}

// Lists the fields the report needs from its source, paired with the line to name in an error. A
// field used twice appears twice, and formulas and counts are left out as they name no field.
std::vector<std::pair<QString, int>> Template::fieldsUsed() const {
    std::vector<std::pair<QString, int>> out;
    if (hasGroup) out.emplace_back(groupField, groupLine);
    for (const auto& s : sort) out.emplace_back(s.field, s.line);
    // detail has a type derived from Band, and the cast gives the braced list the single element
    // type that the loop needs.
    for (const Band* b : {&reportHeader, &pageHeader, &groupHeader, static_cast<const Band*>(&detail), &groupFooter,
                          &pageFooter, &reportFooter})
        for (const auto& it : b->items)
            for (const auto& r : it.runs)
                if (r.kind == Run::Field || r.kind == Run::Sum) out.emplace_back(r.text, r.line);
    return out;
}

namespace {

// Serves for one parse: the stream position, the default font and the lists of uses to check later
// are not reset, so a new document needs a new Reader.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& file) : x_(xml), file_(file) {}

    Template run() {
        Template t;
        if (!x_.readNextStartElement()) fail(QStringLiteral("ไม่พบรายงานในไฟล์"));
        if (x_.name() != QLatin1String("report"))
            fail(QStringLiteral("ต้องขึ้นต้นด้วย <report> แต่พบ <%1>").arg(x_.name()));
        {
            Attrs a(*this);
            const QString version = a.text("version");
            // A report without a version attribute is accepted as version 1.
            if (!version.isEmpty() && version != QLatin1String("1"))
                fail(QStringLiteral("ไม่รู้จักรูปแบบรุ่น %1").arg(version));
            t.title = a.text("title");
            a.done();
        }
        bool haveSource = false, havePage = false, haveFont = false, haveFormulas = false, haveDetail = false;
        // Must be called while the stream still stands on the element, since the message takes the
        // name from there.
        auto once = [&](bool& seen) {
            if (seen) fail(QStringLiteral("มี <%1> ซ้ำ").arg(x_.name()));
            seen = true;
        };
        // Elements may come in any order, except that <font> has to precede the bands. Loose text
        // between them is skipped by readNextStartElement(), whereas empty() refuses it.
        while (x_.readNextStartElement()) {
            const QString n = x_.name().toString();
            if (n == QLatin1String("source")) {
                once(haveSource);
                Attrs a(*this);
                t.sourceName = a.required("name");
                t.sourceAlias = a.text("alias");
                a.done();
                // Comes after done(), because it moves the stream to the end tag, where the
                // attributes can no longer be reported with their element.
                empty();
            } else if (n == QLatin1String("sort")) {
                SortKey k;
                // The line is kept with the key so that a later error about the field can still
                // point to it.
                k.line = line();
                Attrs a(*this);
                k.field = a.required("field");
                const QString order = a.text("order", QStringLiteral("ascending"));
                if (order == QLatin1String("descending")) k.descending = true;
                else if (order != QLatin1String("ascending")) badValue("order", order);
                a.done();
                empty();
                t.sort.push_back(k);
            } else if (n == QLatin1String("page")) {
                once(havePage);
                readPage(t.page);
            } else if (n == QLatin1String("font")) {
                once(haveFont);
                // Items copy the default font as they are read, so a <font> after a band would
                // leave the items before it in the old one.
                if (bandSeen_) fail(QStringLiteral("<font> ต้องอยู่ก่อนแถบแรกของรายงาน"));
                Attrs a(*this);
                t.font.family = a.text("name");
                t.font.size = a.number("size", 10, 1, 200);
                t.font.bold = a.flag("bold", false);
                t.font.italic = a.flag("italic", false);
                t.font.underline = a.flag("underline", false);
                t.font.strikeout = a.flag("strikeout", false);
                a.done();
                empty();
                font_ = t.font;
            } else if (n == QLatin1String("formulas")) {
                once(haveFormulas);
                readFormulas(t);
            } else if (n == QLatin1String("report-header")) {
                readBand(t.reportHeader, BandKind::Plain);
            } else if (n == QLatin1String("page-header")) {
                readBand(t.pageHeader, BandKind::Plain);
            } else if (n == QLatin1String("page-footer")) {
                readBand(t.pageFooter, BandKind::Plain);
            } else if (n == QLatin1String("report-footer")) {
                readBand(t.reportFooter, BandKind::Plain);
            } else if (n == QLatin1String("group")) {
                // hasGroup doubles as the mark that a group has been seen, so a second <group> is
                // refused even when it names the same field.
                if (t.hasGroup) fail(QStringLiteral("รายงานมีกลุ่มได้เพียงกลุ่มเดียว"));
                t.hasGroup = true;
                t.groupLine = line();
                Attrs a(*this);
                t.groupField = a.required("field");
                a.done();
                while (x_.readNextStartElement()) {
                    if (x_.name() == QLatin1String("group-header")) readBand(t.groupHeader, BandKind::Group);
                    else if (x_.name() == QLatin1String("group-footer")) readBand(t.groupFooter, BandKind::Group);
                    else unknownElement();
                }
                // readNextStartElement() returns false both at the end tag and on broken XML.
                // Without this check a damaged file would pass for a finished group.
                checkStream();
            } else if (n == QLatin1String("detail")) {
                once(haveDetail);
                readDetail(t.detail);
            } else {
                unknownElement();
            }
        }
        checkStream();
        if (!haveSource) fail(QStringLiteral("รายงานต้องมี <source name=\"...\"/> บอกตารางหรือคิวรีที่อ่าน"));
        if (!haveDetail) fail(QStringLiteral("รายงานต้องมี <detail>"));
        // These checks wait for the end because a band may come before the <formulas> or <group>
        // it depends on. The stream is then at the end of the report, so they use the line numbers
        // stored earlier.
        if (t.hasGroup && t.detail.isGrid())
            failAt(t.groupLine, QStringLiteral("รายงานแบบตารางฉลากมีกลุ่มไม่ได้"));
        // Every formula an item shows must be declared; group totals need a group.
        for (const auto& use : formulaUses_)
            if (!t.formula(use.first)) failAt(use.second, QStringLiteral("ไม่ได้ประกาศสูตร %1 ใน <formulas>").arg(use.first));
        if (!t.hasGroup)
            for (int l : groupScopeLines_) failAt(l, QStringLiteral("scope=\"group\" ใช้ได้เมื่อรายงานมี <group>"));
        const QSizeF size = t.page.sizeMM();
        const auto& m = t.page.margins;
        // Equal sums are refused too, as they leave no room to print: on A4, 105 mm left and right
        // already take up all 210 mm.
        if (m.left() + m.right() >= size.width() || m.top() + m.bottom() >= size.height())
            fail(QStringLiteral("ขอบกระดาษกว้างกว่าหน้ากระดาษ"));
        // Holds the <font> values if there was one, otherwise the defaults of FontStyle.
        t.font = font_;
        return t;
    }

private:
    // Tells valueRun() where scope="group" is allowed: Plain bands refuse it, Group and Detail
    // accept it.
    enum class BandKind { Plain, Group, Detail };

    // Reads the attributes of the current element and reports any left unread.
    class Attrs {
    public:
        explicit Attrs(Reader& r) : r_(r), attrs_(r.x_.attributes()) {}
        QString text(const char* name, const QString& fallback = QString()) {
            // Records the name as known, whether or not it is present. done() reports whatever was
            // not asked for, so a new attribute is accepted simply by reading it.
            used_.insert(QLatin1String(name));
            return attrs_.hasAttribute(QLatin1String(name)) ? attrs_.value(QLatin1String(name)).toString() : fallback;
        }
        // Does not mark the attribute as known; a caller that tests with this must still read the
        // value before done().
        bool has(const char* name) const { return attrs_.hasAttribute(QLatin1String(name)); }
        QString required(const char* name) {
            // A value of blanks counts as missing, so name=" " is refused like no name at all.
            const QString v = text(name).trimmed();
            if (v.isEmpty()) r_.fail(QStringLiteral("<%1> ต้องมี %2=\"...\"").arg(r_.x_.name(), QLatin1String(name)));
            return v;
        }
        // The fallback applies only when the attribute is absent: an empty one is an error. Both
        // limits are included, and the fallback itself is not checked against them.
        double number(const char* name, double fallback, double min, double max) {
            if (!has(name)) {
                used_.insert(QLatin1String(name));
                return fallback;
            }
            const QString v = text(name).trimmed();
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok || !std::isfinite(d) || d < min || d > max) r_.badValue(name, v);
            return d;
        }
        double requiredNumber(const char* name, double min, double max) {
            if (!has(name)) r_.fail(QStringLiteral("<%1> ต้องมี %2=\"...\"").arg(r_.x_.name(), QLatin1String(name)));
            return number(name, 0, min, max);
        }
        int whole(const char* name, int fallback, int min, int max) {
            const double d = number(name, fallback, min, max);
            // "2.0" passes as 2 and "2.5" is refused. The limits are ints, so the cast below
            // cannot overflow.
            if (d != std::floor(d)) r_.badValue(name, text(name));
            return static_cast<int>(d);
        }
        bool flag(const char* name, bool fallback) {
            if (!has(name)) {
                used_.insert(QLatin1String(name));
                return fallback;
            }
            const QString v = text(name).trimmed().toLower();
            if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) return true;
            if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) return false;
            // badValue() does not return, so any other word is an error and not a silent false.
            r_.badValue(name, v);
        }
        // Belongs after the last lookup and before the stream moves. A misspelt attribute such as
        // "heigth" is reported here instead of being ignored.
        void done() {
            for (const auto& a : attrs_) {
                const QString n = a.qualifiedName().toString();
                if (!used_.contains(n))
                    r_.fail(QStringLiteral("<%1> ไม่มีคุณสมบัติ %2").arg(r_.x_.name(), n));
            }
        }

    private:
        Reader& r_;
        QXmlStreamAttributes attrs_;
        QSet<QString> used_;
    };

    // Where the stream stands now, which for a tag spread over several lines is past its first
    // line.
    int line() const { return static_cast<int>(x_.lineNumber()); }

    // All template errors pass through here and carry the same code, file name and line. The code
    // after a failed check relies on this not returning.
    [[noreturn]] void failAt(int line, const QString& problem) const {
        raiseReport(rpterr::InvalidTemplate,
                    QStringLiteral("รูปแบบรายงานไม่ถูกต้อง (%1 บรรทัด %2): %3").arg(file_).arg(line).arg(problem));
    }
    [[noreturn]] void fail(const QString& problem) const { failAt(line(), problem); }
    [[noreturn]] void badValue(const char* attr, const QString& v) const {
        fail(QStringLiteral("ค่า %1=\"%2\" ของ <%3> ไม่ถูกต้อง").arg(QLatin1String(attr), v, x_.name()));
    }
    [[noreturn]] void unknownElement() const { fail(QStringLiteral("ไม่รู้จัก <%1>").arg(x_.name())); }

    void checkStream() {
        if (x_.hasError()) fail(QStringLiteral("ไฟล์รายงานเขียนผิดรูปแบบ (%1)").arg(x_.errorString()));
    }

    // The current element must hold nothing but blanks.
    void empty() {
        // Taken first, because x_.name() changes to the inner element's name once the stream moves
        // on.
        const QString n = x_.name().toString();
        while (!x_.atEnd()) {
            switch (x_.readNext()) {
            case QXmlStreamReader::StartElement: fail(QStringLiteral("<%1> ไม่มี <%2> อยู่ข้างใน").arg(n, x_.name()));
            case QXmlStreamReader::Characters:
                if (!x_.isWhitespace()) fail(QStringLiteral("<%1> ไม่มีข้อความอยู่ข้างใน").arg(n));
                break;
            // Inner elements are errors, so the first end tag met is that of the element itself.
            case QXmlStreamReader::EndElement: return;
            default: break;
            }
        }
        // Reached when the stream stops before the end tag, as in a file that is cut short.
        checkStream();
    }

    void readPage(PageSetup& p) {
        Attrs a(*this);
        const QString size = a.text("size").trimmed().toUpper();
        // One of the two is enough to choose a custom size, and requiredNumber() then insists on
        // the other.
        const bool custom = a.has("width") || a.has("height");
        if (custom) {
            if (!size.isEmpty()) fail(QStringLiteral("<page> ใช้ size หรือ width กับ height อย่างใดอย่างหนึ่ง"));
            const double w = a.requiredNumber("width", 10, 2000);
            const double h = a.requiredNumber("height", 10, 2000);
            // ExactMatch keeps the given measure; by default Qt would replace a size very near a
            // standard one with that standard size.
            p.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        } else if (!size.isEmpty()) {
            static const QHash<QString, QPageSize::PageSizeId> named{{QStringLiteral("A3"), QPageSize::A3},
                                                                     {QStringLiteral("A4"), QPageSize::A4},
                                                                     {QStringLiteral("A5"), QPageSize::A5},
                                                                     {QStringLiteral("A6"), QPageSize::A6},
                                                                     {QStringLiteral("LETTER"), QPageSize::Letter},
                                                                     {QStringLiteral("LEGAL"), QPageSize::Legal}};
            // With neither size nor width and height, this branch is skipped and the page keeps
            // the size PageSetup starts with.
            if (!named.contains(size)) badValue("size", size);
            p.pageSize = QPageSize(named.value(size));
        }
        const QString o = a.text("orientation", QStringLiteral("portrait"));
        if (o == QLatin1String("landscape")) p.orientation = QPageLayout::Landscape;
        else if (o == QLatin1String("portrait")) p.orientation = QPageLayout::Portrait;
        else badValue("orientation", o);
        const double all = a.number("margins", 10, 0, 500);
        // The sides fall back to the common value: margins="5" with margin-left="20" gives 20 on
        // the left and 5 elsewhere. Without either, a side gets 10 mm.
        p.margins = QMarginsF(a.number("margin-left", all, 0, 500), a.number("margin-top", all, 0, 500),
                              a.number("margin-right", all, 0, 500), a.number("margin-bottom", all, 0, 500));
        a.done();
        empty();
    }

    void readFormulas(Template& t) {
        // <formulas> takes no attributes, so anything found on it is reported.
        Attrs(*this).done();
        while (x_.readNextStartElement()) {
            if (x_.name() != QLatin1String("formula")) unknownElement();
            Attrs a(*this);
            FormulaDef f;
            f.name = a.required("name");
            // Allows letters of any alphabet, digits and underscores: "price_2" passes, "unit
            // price" and "a-b" do not.
            static const QRegularExpression nameRe(QStringLiteral("^[\\w]+$"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
            if (!nameRe.match(f.name).hasMatch()) badValue("name", f.name);
            if (t.formula(f.name)) fail(QStringLiteral("มีสูตร %1 ซ้ำ").arg(f.name));
            const bool isNumber = a.has("number");
            if (isNumber && a.has("default")) fail(QStringLiteral("<formula> ใช้ default หรือ number อย่างใดอย่างหนึ่ง"));
            // The attribute used decides the type of the starting value: number="5" stores the
            // number 5, default="5" the text "5". With neither, it is an empty text.
            if (isNumber) f.value = a.number("number", 0, -1e15, 1e15);
            else f.value = a.text("default", QString());
            a.done();
            empty();
            t.formulas.push_back(f);
        }
        checkStream();
    }

    void readBand(Band& b, BandKind kind) {
        // The bands are members of the one Template, so present catches a repeated band, including
        // a second group header inside the same group.
        if (b.present) fail(QStringLiteral("มี <%1> ซ้ำ").arg(x_.name()));
        b.present = true;
        Attrs a(*this);
        b.height = a.requiredNumber("height", 0, 2000);
        // Read for group headers alone, so that done() reports repeat on other bands as an unknown
        // attribute.
        if (x_.name() == QLatin1String("group-header")) b.repeat = a.flag("repeat", false);
        a.done();
        // Has to be last, as it moves the stream past the band's attributes.
        readItems(b, kind);
    }

    void readDetail(DetailBand& d) {
        d.present = true;
        Attrs a(*this);
        d.height = a.requiredNumber("height", 0, 2000);
        d.across = a.whole("across", 1, 1, 100);
        d.down = a.whole("down", 1, 1, 100);
        d.copies = a.whole("copies", 1, 1, 1000);
        // Rows follow each other without a gap unless told otherwise: with height="30" and no
        // pitch-y, the step is 30.
        d.pitchY = a.number("pitch-y", d.height, 0, 2000);
        // A band has a height but no width to derive a column step from, so more than one column
        // needs it stated. A single column gets 0.
        if (d.across > 1 && !a.has("pitch-x")) fail(QStringLiteral("<detail across=\"...\"> ต้องมี pitch-x"));
        d.pitchX = a.number("pitch-x", 0, 0, 2000);
        a.done();
        readItems(d, BandKind::Detail);
    }

    void readItems(Band& b, BandKind kind) {
        // Set even for a band without items, so a <font> after any band is refused.
        bandSeen_ = true;
        while (x_.readNextStartElement()) {
            const QString n = x_.name().toString();
            Item it;
            it.sourceLine = line();
            // For a value element this one object serves both the placement read here and the
            // attributes read in valueRun(), so that done() sees them all.
            Attrs a(*this);
            if (n == QLatin1String("line")) {
                it.kind = Item::Line;
                // Positions may be negative, which puts an item left of or above the origin; the
                // sizes of boxes and texts may not.
                it.line = QLineF(a.requiredNumber("x1", -2000, 2000), a.requiredNumber("y1", -2000, 2000),
                                 a.requiredNumber("x2", -2000, 2000), a.requiredNumber("y2", -2000, 2000));
                it.penWidth = a.number("width", 0.2, 0, 20);
                a.done();
                empty();
            } else if (n == QLatin1String("box")) {
                it.kind = Item::Box;
                it.rect = QRectF(a.requiredNumber("x", -2000, 2000), a.requiredNumber("y", -2000, 2000),
                                 a.requiredNumber("w", 0, 2000), a.requiredNumber("h", 0, 2000));
                it.penWidth = a.number("width", 0.2, 0, 20);
                a.done();
                empty();
            } else {
                it.kind = Item::Text;
                it.rect = QRectF(a.requiredNumber("x", -2000, 2000), a.requiredNumber("y", -2000, 2000),
                                 a.requiredNumber("w", 0, 2000), a.requiredNumber("h", 0, 2000));
                // Attributes left out take the report's default font one by one, so bold="yes"
                // alone keeps its family and size.
                it.font.family = a.text("font", font_.family);
                it.font.size = a.number("size", font_.size, 1, 200);
                it.font.bold = a.flag("bold", font_.bold);
                it.font.italic = a.flag("italic", font_.italic);
                it.font.underline = a.flag("underline", font_.underline);
                it.font.strikeout = a.flag("strikeout", font_.strikeout);
                const QString al = a.text("align", QStringLiteral("left"));
                if (al == QLatin1String("left")) it.align = Align::Left;
                else if (al == QLatin1String("center")) it.align = Align::Center;
                else if (al == QLatin1String("right")) it.align = Align::Right;
                else badValue("align", al);
                if (n == QLatin1String("text")) {
                    a.done();
                    readMixed(it, kind);
                } else {
                    Run r;
                    // A value element placed directly in a band becomes a text item with a single
                    // run, the same as a <text> holding nothing else.
                    if (!valueRun(n, a, r, kind)) unknownElement();
                    a.done();
                    empty();
                    it.runs.push_back(r);
                }
            }
            b.items.push_back(std::move(it));
        }
        checkStream();
    }

    // Literal characters and values inside <text>; blanks that hold a line break are the
    // file's indentation and are dropped.
    void readMixed(Item& it, BandKind kind) {
        static const QRegularExpression indent(QStringLiteral("[ \\t\\r]*\\n\\s*"));
        while (!x_.atEnd()) {
            switch (x_.readNext()) {
            case QXmlStreamReader::Characters: {
                QString s = x_.text().toString();
                // "Total:" followed by a line break and four spaces becomes "Total:", while "Page
                // " on one line keeps its blank. Words on two lines are joined without one, so
                // "a", a break and "b" give "ab".
                s.remove(indent);
                if (s.isEmpty()) break;
                // The stream can deliver a text in pieces, for instance on both sides of an XML
                // comment; joining them keeps a literal in one run with the line of its first
                // piece.
                if (!it.runs.empty() && it.runs.back().kind == Run::Literal) {
                    it.runs.back().text += s;
                } else {
                    Run r;
                    r.kind = Run::Literal;
                    r.text = s;
                    r.line = line();
                    it.runs.push_back(r);
                }
                break;
            }
            case QXmlStreamReader::StartElement: {
                Attrs a(*this);
                Run r;
                if (!valueRun(x_.name().toString(), a, r, kind)) {
                    // Picks the clearer message: elements that look like placed items are said not
                    // to belong in <text>, the others are unknown.
                    if (a.has("x") || x_.name() == QLatin1String("text") || x_.name() == QLatin1String("line") ||
                        x_.name() == QLatin1String("box"))
                        fail(QStringLiteral("<%1> อยู่ใน <text> ไม่ได้").arg(x_.name()));
                    unknownElement();
                }
                a.done();
                empty();
                it.runs.push_back(r);
                break;
            }
            // Value elements are read to their end by empty(), so an end tag seen here is that of
            // <text>.
            case QXmlStreamReader::EndElement: return;
            default: break;
            }
        }
        checkStream();
    }

    // The value elements; false when the name is none of them.
    bool valueRun(const QString& n, Attrs& a, Run& r, BandKind kind) {
        // Returns false before any attribute is read, which lets the caller choose the error. On
        // true the caller still has to call done() and empty().
        r.line = line();
        Format defaultFormat = Format::Text;
        int defaultDecimals = 0;
        bool defaultGrouping = false;
        if (n == QLatin1String("field")) {
            r.kind = Run::Field;
            r.text = a.required("name");
        } else if (n == QLatin1String("formula")) {
            r.kind = Run::Formula;
            r.text = a.required("name");
            // The formula may be declared further down, so the name is noted here and checked at
            // the end of run().
            formulaUses_.emplace_back(r.text, r.line);
        } else if (n == QLatin1String("page-number")) {
            r.kind = Run::PageNumber;
        } else if (n == QLatin1String("page-count")) {
            r.kind = Run::PageCount;
        } else if (n == QLatin1String("print-date")) {
            r.kind = Run::PrintDate;
            defaultFormat = Format::Dmy;
        } else if (n == QLatin1String("count") || n == QLatin1String("sum")) {
            r.kind = n == QLatin1String("count") ? Run::Count : Run::Sum;
            if (r.kind == Run::Sum) r.text = a.required("field");
            const QString scope = a.text("scope", QStringLiteral("report"));
            if (scope == QLatin1String("group")) {
                r.scope = Scope::Group;
                // Refused at once by the kind of band. Whether the report has a group at all may
                // not be known yet, so the line is stored for run() to check.
                if (kind == BandKind::Plain)
                    fail(QStringLiteral("scope=\"group\" ใช้ได้ใน <group-header> <group-footer> และ <detail> เท่านั้น"));
                groupScopeLines_.push_back(r.line);
            } else if (scope == QLatin1String("report")) {
                r.scope = Scope::Report;
            } else {
                badValue("scope", scope);
            }
            // Totals are numbers with digit grouping by default, whereas a field is plain text
            // until a format is given.
            defaultFormat = Format::Number;
            defaultGrouping = true;
        } else {
            return false;
        }
        const QString f = a.text("format");
        // format="" counts as not given and leaves the default of the element.
        if (f.isEmpty()) r.format = defaultFormat;
        else if (f == QLatin1String("text")) r.format = Format::Text;
        else if (f == QLatin1String("number")) r.format = Format::Number;
        else if (f == QLatin1String("dmy")) r.format = Format::Dmy;
        else if (f == QLatin1String("thai-short")) r.format = Format::ThaiShort;
        else if (f == QLatin1String("thai-long")) r.format = Format::ThaiLong;
        else badValue("format", f);
        r.decimals = a.whole("decimals", defaultDecimals, 0, 2);
        r.grouping = a.flag("grouping", defaultGrouping);
        // Judged by the resulting format: <sum decimals="2"> passes because its default is a
        // number, <field decimals="2"> needs format="number" as well.
        if ((a.has("decimals") || a.has("grouping")) && r.format != Format::Number)
            fail(QStringLiteral("decimals และ grouping ใช้กับ format=\"number\" เท่านั้น"));
        return true;
    }

    QXmlStreamReader x_;
    QString file_;
    // The font that text items fall back on; set by <font> and unchanged once a band has been
    // read.
    FontStyle font_;
    bool bandSeen_ = false;
    // Formula names shown by items, each with its line, for the check in run().
    std::vector<std::pair<QString, int>> formulaUses_;
    std::vector<int> groupScopeLines_;
};

}  // namespace

// The file name is used in messages alone, and nothing is read from disk. The title may come back
// empty; loadTemplate() fills it in.
Template parseTemplate(const QByteArray& xml, const QString& fileNameForMessages) {
    return Reader(xml, fileNameForMessages).run();
}

Template loadTemplate(const QString& path) {
    if (path.trimmed().isEmpty()) raiseReport(rpterr::CannotOpenReport, QStringLiteral("ไม่ได้ระบุไฟล์รายงาน"));
    const QFileInfo fi(path);
    // A directory is reported as not found, the same as a path that does not exist.
    if (!fi.exists() || fi.isDir())
        raiseReport(rpterr::CannotOpenReport, QStringLiteral("ไม่พบไฟล์รายงาน %1").arg(QDir::toNativeSeparators(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        raiseReport(rpterr::CannotOpenReport,
                    QStringLiteral("เปิดไฟล์รายงาน %1 ไม่ได้ (%2)").arg(QDir::toNativeSeparators(path), f.errorString()));
    Template t = parseTemplate(f.readAll(), fi.fileName());
    // Stored as an absolute path, so it still holds if the working directory changes.
    t.path = fi.absoluteFilePath();
    // Drops just the last suffix: "stock.list.xml" gives the title "stock.list".
    if (t.title.isEmpty()) t.title = fi.completeBaseName();
    return t;
}

// Parses the whole template to get at the source name. A vw::Error from any part of it, such as a
// bad margin, gives nullopt even if <source> was fine; other exceptions pass through.
std::optional<QString> templateSource(const QString& path) {
    try {
        return loadTemplate(path).sourceName;
    } catch (const vw::Error&) {
        return std::nullopt;
    }
}

}  // namespace vw::report
