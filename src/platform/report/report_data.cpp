#include "report_data.h"

#include "platform/db/database.h"
#include "report_errors.h"

#include <QDir>

namespace vw::report {

int ReportData::column(const QString& name) const { return index_.value(name.toLower(), -1); }

namespace {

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
    try {
        auto probe = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(from));
        for (int i = 0; i < probe.fieldCount(); ++i)
            d.source.columns.push_back({probe.fieldDef(i).name, kindOf(probe.fieldDef(i).type)});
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

    QStringList cols;
    for (const QString& c : wanted) cols << vw::db::quoteIdentifier(c);
    if (cols.isEmpty()) cols << QStringLiteral("1");
    // Selected from a subquery, so that every row is read in one pass and held.
    QString sql = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) AS src").arg(cols.join(u','), from);
    if (!sel.where.isEmpty()) sql += QStringLiteral(" WHERE ") + sel.where;
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    try {
        auto rs = db.openRecordset(sql, sel.params);
        const int n = rs.recordCount();
        const int w = static_cast<int>(wanted.size());
        d.rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            std::vector<QVariant> row(w);
            for (int c = 0; c < w; ++c) row[c] = rs.valueAt(r, c);
            d.rows.push_back(std::move(row));
        }
        rs.close();
    } catch (const vw::Error& e) {
        raiseReport(rpterr::CannotOpenData, QStringLiteral("อ่านข้อมูลของรายงานจาก %1 ไม่ได้: %2").arg(d.source.name, e.description()));
    }
    db.close();
    d.columns = wanted;
    for (int i = 0; i < wanted.size(); ++i) d.index_.insert(wanted[i].toLower(), i);
    return d;
}

ReportData makeReportData(const QStringList& columns, std::vector<std::vector<QVariant>> rows) {
    ReportData d;
    d.columns = columns;
    d.rows = std::move(rows);
    for (int i = 0; i < columns.size(); ++i) {
        d.index_.insert(columns[i].toLower(), i);
        d.source.columns.push_back({columns[i], SourceColumn::Other});
    }
    return d;
}

}  // namespace vw::report
