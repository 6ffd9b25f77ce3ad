#include "value_texts.h"

#include "platform/core/number_text.h"
#include "platform/core/steps.h"

namespace Vantrel_Module {

QVariant NullToBlank(const QVariant& value) {
    if (vw::isNull(value)) return QStringLiteral(" ");
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return QStringLiteral(" ");
    return value;
}

QVariant NullToBlank(const vw::db::Field& field) {
    QVariant v;
    if (!vw::step([&] { v = field.value(); })) return QStringLiteral(" ");
    return NullToBlank(v);
}

QString FormatNumberText(const QVariant& value, qint16 decimals, qint16 grouped) {
    const auto n = vw::numericValue(value);
    if (!n) return grouped ? QString() : QStringLiteral("0");
    if (decimals < 0 || decimals > 2) return QString();
    // First to hundredths, then to the decimals asked: 2.496 becomes 2.50 and then "3".
    const double hundredths = vw::parseNumberText(vw::decimalText(*n, 2)).value_or(0);
    return grouped ? vw::groupedText(hundredths, decimals) : vw::decimalText(hundredths, decimals);
}

QString FormatNumberText(const vw::db::Field& field, qint16 decimals, qint16 grouped) {
    QVariant v;
    if (!vw::step([&] { v = field.value(); })) return QString();
    return FormatNumberText(v, decimals, grouped);
}

}  // namespace Vantrel_Module
