/*
 * Turns values into the blanks and number texts the screens use. The Field overloads read the
 * value inside a step and pass it to their QVariant overload, so a field and a plain value follow
 * the same rules.
 */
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
    return vw::numberText(value, decimals, grouped != 0);
}

QString FormatNumberText(const vw::db::Field& field, qint16 decimals, qint16 grouped) {
    QVariant v;
    // A failed read ends here with "", apart from the "0" that a readable value that is not
    // numeric gives.
    if (!vw::step([&] { v = field.value(); })) return QString();
    return FormatNumberText(v, decimals, grouped);
}

}  // namespace Vantrel_Module
