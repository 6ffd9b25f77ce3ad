#include "report_data.h"

#include "platform/db/database.h"
#include "report_errors.h"

#include <QDir>
#include <map>

namespace vw::report {

namespace {

// Records read back from the snapshot at once; the layout asks for the record it lays out
// and, for a page footer, the last one before it.
constexpr int kPageRows = 256;
const QString kSnapshot = QStringLiteral("__vw_report_rows");

SourceColumn::Kind kindOf(vw::db::DataType t) {
    using vw::db::DataType;
    switch (t) {
    case DataType::Text:
    case DataType::Memo: return SourceColumn::Text;
    case DataType::Boolean:
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long:
    case DataType::Currency:
    case DataType::Single:
    case DataType::Double: return SourceColumn::Number;
    default: return SourceColumn::Other;
    }
}

}  // namespace

ReportData fetchReportData(const Template& t, const QString& dataFile, const QString& selectionFormula) {
    const QString shown = QDir::toNativeSeparators(dataFile);
    vw::db::Database db;
    try {
        db = vw::db::Database::open(dataFile, {false, true});
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData, QStringLiteral("เปิดไฟล์ข้อมูลของรายงาน %1 ไม่ได้: %2").arg(shown, e.description()));
    }

    ReportData d;
    d.source.name = db.storedName(t.sourceName);
    d.source.alias = t.sourceAlias;
    if (d.source.name.isEmpty())
        raiseReport(rpterr::CannotOpenData,
                    QStringLiteral("ไม่พบตารางหรือคิวรี %1 ในไฟล์ข้อมูล %2").arg(t.sourceName, shown));
    const QString from = vw::db::quoteIdentifier(d.source.name);
    std::map<QString, vw::db::FieldDef> probeDefs;  // by the name as stored
    try {
        auto probe = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(from));
        for (int i = 0; i < probe.fieldCount(); ++i) {
            d.source.columns.push_back({probe.fieldDef(i).name, kindOf(probe.fieldDef(i).type)});
            probeDefs.emplace(probe.fieldDef(i).name, probe.fieldDef(i));
        }
        probe.close();
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData, QStringLiteral("อ่าน %1 ในไฟล์ข้อมูล %2 ไม่ได้: %3").arg(d.source.name, shown, e.description()));
    }

    // Every column the template reads must be there, named as the source names it.
    QStringList wanted;
    for (const auto& [name, line] : t.fieldsUsed()) {
        const SourceColumn* c = d.source.find(name);
        if (!c)
            raiseReport(rpterr::InvalidTemplate,
                        QStringLiteral("รูปแบบรายงานไม่ถูกต้อง (%1 บรรทัด %2): ไม่พบฟิลด์ %3 ใน %4")
                            .arg(QFileInfo(t.path).fileName())
                            .arg(line)
                            .arg(name, d.source.name));
        if (!wanted.contains(c->name, Qt::CaseInsensitive)) wanted << c->name;
    }

    const CompiledSelection sel = compileSelection(selectionFormula, d.source);

    QStringList order;
    auto orderBy = [&](const QString& field, bool descending) {
        const SourceColumn* c = d.source.find(field);
        QString o = vw::db::quoteIdentifier(c->name);
        if (c->kind == SourceColumn::Text) o += QStringLiteral(" COLLATE NOCASE");
        if (descending) o += QStringLiteral(" DESC");
        order << o;
    };
    if (t.hasGroup) orderBy(t.groupField, false);
    for (const auto& s : t.sort) orderBy(s.field, s.descending);

    // The copy's columns are declared with the types of the source's, so that its values read
    // back as the source's would; without the source's rules, which its values met.
    QStringList cols, declared;
    for (const QString& c : wanted) {
        cols << vw::db::quoteIdentifier(c);
        declared << vw::db::quoteIdentifier(c) + u' ' + vw::db::typeDeclaration(probeDefs.at(c));
    }
    if (cols.isEmpty()) {
        cols << QStringLiteral("1");
        declared << QStringLiteral("one");
    }
    // Selected from a subquery, so that every row is read in one pass, in the report's order.
    QString sql = QStringLiteral("INSERT INTO temp.%1 SELECT %2 FROM (SELECT * FROM %3) AS src")
                      .arg(vw::db::quoteIdentifier(kSnapshot), cols.join(u','), from);
    if (!sel.where.isEmpty()) sql += QStringLiteral(" WHERE ") + sel.where;
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    try {
        db.execute(
            QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(vw::db::quoteIdentifier(kSnapshot), declared.join(u',')));
        d.count_ = db.execute(sql, sel.params);
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData, QStringLiteral("อ่านข้อมูลของรายงานจาก %1 ไม่ได้: %2").arg(d.source.name, e.description()));
    }
    d.snapshot_ = db;
    d.shownSource_ = d.source.name;
    d.columns = wanted;
    for (int i = 0; i < wanted.size(); ++i) d.index_.insert(wanted[i], i);
    return d;
}

QVariant ReportData::value(int row, int column) const {
    if (!snapshot_.isSet()) return given_[row][column];
    const Page& p = pageOf(row);
    try {
        return p.rows.valueAt(row - p.first, column);
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData,
                    QStringLiteral("อ่านข้อมูลของรายงานจาก %1 ไม่ได้: %2").arg(shownSource_, e.description()));
    }
}

const ReportData::Page& ReportData::pageOf(int row) const {
    const int first = row - row % kPageRows;
    Page* oldest = &pages_[0];
    for (Page& p : pages_) {
        if (p.first == first) {
            p.used = ++clock_;
            return p;
        }
        if (p.used < oldest->used) oldest = &p;
    }
    Page& p = *oldest;
    p.first = -1;
    p.rows = vw::db::Recordset();
    try {
        p.rows = snapshot_.openRecordset(QStringLiteral("SELECT * FROM temp.%1 WHERE rowid BETWEEN ?1 AND ?2")
                                             .arg(vw::db::quoteIdentifier(kSnapshot)),
                                         {first + 1, first + kPageRows});
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData,
                    QStringLiteral("อ่านข้อมูลของรายงานจาก %1 ไม่ได้: %2").arg(shownSource_, e.description()));
    }
    p.first = first;
    p.used = ++clock_;
    return p;
}

ReportData makeReportData(const QStringList& columns, std::vector<std::vector<QVariant>> rows) {
    ReportData d;
    d.columns = columns;
    d.count_ = static_cast<int>(rows.size());
    d.given_ = std::move(rows);
    for (int i = 0; i < columns.size(); ++i) {
        d.index_.insert(columns[i], i);
        d.source.columns.push_back({columns[i], SourceColumn::Other});
    }
    return d;
}

}  // namespace vw::report
