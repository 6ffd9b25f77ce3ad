#include "number_format.h"

#include "platform/core/number_text.h"

#include <cmath>

namespace vw::forms {

QString formatStandard(const QVariant& value) {
    if (isNull(value)) return QString();
    if (numericValue(value) && value.typeId() != QMetaType::Bool) return numberText(value, 2, true);
    return plainText(value);
}

QString plainText(const QVariant& value) {
    if (isNull(value)) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default: return value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& format) {
    if (format.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) return formatStandard(value);
    return plainText(value);
}

}  // namespace vw::forms
