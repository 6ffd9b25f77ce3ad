#include "field_types.h"

#include "jet_errors.h"
#include "platform/core/number_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vw::db {

FieldDef FieldDef::text(const QString& name, int size) {
    FieldDef f;
    f.name = name;
    f.type = DataType::Text;
    f.size = size;
    return f;
}

FieldDef FieldDef::of(const QString& name, DataType type) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = type == DataType::Text ? 50 : typeSize(type);
    return f;
}

FieldDef FieldDef::counter(const QString& name) {
    FieldDef f = of(name, DataType::Long);
    f.autoIncrement = true;
    return f;
}

int typeSize(DataType type) {
    switch (type) {
    case DataType::Boolean: return 1;
    case DataType::Byte: return 1;
    case DataType::Integer: return 2;
    case DataType::Long: return 4;
    case DataType::Currency: return 8;
    case DataType::Single: return 4;
    case DataType::Double: return 8;
    case DataType::Date: return 8;
    case DataType::Text: return 50;
    case DataType::LongBinary: return 0;
    case DataType::Memo: return 0;
    }
    return 0;
}

bool isTextType(DataType t) { return t == DataType::Text || t == DataType::Memo; }

bool isNumericType(DataType t) {
    switch (t) {
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long:
    case DataType::Currency:
    case DataType::Single:
    case DataType::Double: return true;
    default: return false;
    }
}

namespace {

QString quoteId(const QString& s) { return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString jetDefaultToSql(const QString& expr) {
    const QString e = expr.trimmed();
    if (e.size() >= 2 && e.startsWith(u'"') && e.endsWith(u'"')) {
        QString inner = e.mid(1, e.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return u'\'' + inner.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    if (parseNumberText(e)) return e;
    if (e.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        e.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (e.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        e.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    // Anything else is kept as a text default, never pasted as SQL.
    return u'\'' + QString(e).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString sqlDefaultToJet(const QString& sql) {
    if (sql.size() >= 2 && sql.startsWith(u'\'') && sql.endsWith(u'\'')) {
        QString inner = sql.mid(1, sql.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return u'"' + inner.replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return sql;
}

struct Range {
    double lo, hi;
};

Range rangeOf(DataType t) {
    switch (t) {
    case DataType::Byte: return {0, 255};
    case DataType::Integer: return {-32768, 32767};
    case DataType::Long: return {-2147483648.0, 2147483647.0};
    default: return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }
}

}  // namespace

QString typeDeclaration(const FieldDef& f) {
    const QString zl = f.allowZeroLength ? QStringLiteral(" ALLOWZERO") : QString();
    switch (f.type) {
    case DataType::Text: return QStringLiteral("VARCHAR%1(%2) COLLATE NOCASE").arg(zl).arg(f.size);
    case DataType::Memo: return QStringLiteral("LONGTEXT%1 COLLATE NOCASE").arg(zl);
    case DataType::Boolean: return QStringLiteral("BIT");
    case DataType::Byte: return QStringLiteral("TINYINT");
    case DataType::Integer: return QStringLiteral("SMALLINT");
    case DataType::Long: return QStringLiteral("INTEGER");
    case DataType::Currency: return QStringLiteral("CURRENCY");
    case DataType::Single: return QStringLiteral("FLOAT");
    case DataType::Double: return QStringLiteral("DOUBLE");
    case DataType::Date: return QStringLiteral("DATETIME");
    case DataType::LongBinary: return QStringLiteral("BLOB");
    }
    return QString();
}

QString columnSql(const FieldDef& f) {
    const QString id = quoteId(f.name);
    const QString decl = typeDeclaration(f);
    QString checks;
    switch (f.type) {
    case DataType::Text:
        checks += QStringLiteral(" CONSTRAINT vw_len CHECK (length(%1) <= %2)").arg(id).arg(f.size);
        break;
    case DataType::Boolean: checks += QStringLiteral(" CONSTRAINT vw_rng CHECK (%1 IN (0, -1))").arg(id); break;
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long: {
        if (f.autoIncrement) return id + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        const Range r = rangeOf(f.type);
        checks += QStringLiteral(" CONSTRAINT vw_typ CHECK (typeof(%1) IN ('integer', 'null'))").arg(id);
        checks += QStringLiteral(" CONSTRAINT vw_rng CHECK (%1 BETWEEN %2 AND %3)")
                      .arg(id)
                      .arg(static_cast<qint64>(r.lo))
                      .arg(static_cast<qint64>(r.hi));
        break;
    }
    case DataType::Double:
        checks += QStringLiteral(" CONSTRAINT vw_typ CHECK (typeof(%1) IN ('real', 'integer', 'null'))").arg(id);
        break;
    default: break;
    }
    if (isTextType(f.type) && !f.allowZeroLength)
        // The rule carries the field's name, so that a statement refused by it can say which field.
        checks += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')").arg(quoteId(QStringLiteral("vw_zls:") + f.name), id);
    QString sql = id + u' ' + decl;
    if (f.required) sql += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isEmpty()) sql += QStringLiteral(" DEFAULT ") + jetDefaultToSql(f.defaultValue);
    return sql + checks;
}

FieldDef fieldFromDeclaration(const QString& name, const QString& declared, bool notNull,
                              const QVariant& sqliteDefault, bool primaryKey) {
    FieldDef f;
    f.name = name;
    f.required = notNull;
    const QString d = declared.toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
    f.allowZeroLength = d.contains(QLatin1String("ALLOWZERO"));
    if (d.startsWith(QLatin1String("VARCHAR")) || d.startsWith(QLatin1String("TEXT")) ||
        d.startsWith(QLatin1String("CHAR"))) {
        f.type = DataType::Text;
        auto m = sizeRe.match(d);
        f.size = m.hasMatch() ? m.captured(1).toInt() : 255;
    } else if (d.startsWith(QLatin1String("LONGTEXT")) || d.startsWith(QLatin1String("MEMO"))) {
        f.type = DataType::Memo;
    } else if (d.startsWith(QLatin1String("BIT")) || d.startsWith(QLatin1String("BOOL"))) {
        f.type = DataType::Boolean;
    } else if (d.startsWith(QLatin1String("TINYINT"))) {
        f.type = DataType::Byte;
    } else if (d.startsWith(QLatin1String("SMALLINT"))) {
        f.type = DataType::Integer;
    } else if (d.startsWith(QLatin1String("INT")) || d.startsWith(QLatin1String("LONG"))) {
        f.type = DataType::Long;
        f.autoIncrement = primaryKey;
    } else if (d.startsWith(QLatin1String("CURRENCY")) || d.startsWith(QLatin1String("MONEY"))) {
        f.type = DataType::Currency;
    } else if (d.startsWith(QLatin1String("FLOAT")) || d.startsWith(QLatin1String("SINGLE"))) {
        f.type = DataType::Single;
    } else if (d.startsWith(QLatin1String("DOUBLE")) || d.startsWith(QLatin1String("REAL"))) {
        f.type = DataType::Double;
    } else if (d.startsWith(QLatin1String("DATE"))) {
        f.type = DataType::Date;
    } else if (d.startsWith(QLatin1String("BLOB"))) {
        f.type = DataType::LongBinary;
    } else {
        // Files made elsewhere: an undeclared column reads as memo text.
        f.type = DataType::Memo;
    }
    if (f.type != DataType::Text) f.size = typeSize(f.type);
    if (!isNull(sqliteDefault)) f.defaultValue = sqlDefaultToJet(sqliteDefault.toString());
    return f;
}

QVariant toStorage(const FieldDef& f, const QVariant& value, const QString& tableName) {
    if (isNull(value)) return QVariant();
    switch (f.type) {
    case DataType::Text:
    case DataType::Memo: {
        QString s;
        if (value.typeId() == QMetaType::Bool) s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::Double) s = QString::number(value.toDouble(), 'g', 15);
        else s = value.toString();
        if (f.type == DataType::Text && s.size() > f.size)
            raiseJetField(jet::FieldTooSmall, f.name, QString(), QString::number(f.size));
        if (s.isEmpty() && !f.allowZeroLength)
            raiseJetField(jet::ZeroLength, f.name, tableName.isEmpty() ? f.name : tableName + u'.' + f.name);
        return s;
    }
    case DataType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                return -1;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                s.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                return 0;
        }
        auto n = numericValue(value);
        if (!n) raiseJetField(jet::ConversionError, f.name);
        return *n != 0 ? -1 : 0;
    }
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long: {
        auto n = numericValue(value);
        if (!n) raiseJetField(jet::ConversionError, f.name);
        const double r = roundHalfEven(*n);
        const Range range = rangeOf(f.type);
        if (r < range.lo || r > range.hi) raiseOverflow(f.name);
        return static_cast<qint64>(r);
    }
    case DataType::Currency:
    case DataType::Single:
    case DataType::Double: {
        auto n = numericValue(value);
        if (!n) raiseJetField(jet::ConversionError, f.name);
        if (f.type == DataType::Currency) return std::round(*n * 10000.0) / 10000.0;
        return *n;
    }
    case DataType::Date: {
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODate);
        const QString s = value.toString();
        if (!QDateTime::fromString(s, Qt::ISODate).isValid() && !QDate::fromString(s, Qt::ISODate).isValid())
            raiseJetField(jet::ConversionError, f.name);
        return s;
    }
    case DataType::LongBinary: return value.toByteArray();
    }
    return value;
}

void checkRequired(const FieldDef& f, const QVariant& stored) {
    if (f.required && isNull(stored) && !f.autoIncrement) raiseJetField(jet::RequiredNull, f.name, f.name);
}

QVariant fromStorage(DataType type, const QVariant& raw) {
    if (isNull(raw)) return QVariant();
    switch (type) {
    case DataType::Boolean: return raw.toLongLong() != 0;
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long:
        if (raw.typeId() == QMetaType::LongLong) return static_cast<int>(raw.toLongLong());
        return raw;
    case DataType::Currency:
    case DataType::Single:
    case DataType::Double:
        if (raw.typeId() == QMetaType::LongLong) return static_cast<double>(raw.toLongLong());
        return raw;
    default: return raw;
    }
}

}  // namespace vw::db
