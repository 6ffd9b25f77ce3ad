#include "demo_rules.h"

#include "platform/core/date_text.h"
#include "platform/core/error.h"
#include "platform/core/number_text.h"

#include <QDate>
#include <string>

namespace demo {

using namespace vw;

namespace {

double numberOf(const QString& text) { return parseNumberText(text).value_or(0); }

}  // namespace

QString WholePlain(const QString& text) {
    auto n = parseNumberText(text);
    return n ? decimalText(std::stod(decimalText(*n, 2).toStdString()), 0) : QStringLiteral("0");
}

QString WholeGrouped(const QString& text) {
    auto n = parseNumberText(text);
    return n ? groupedText(std::stod(decimalText(*n, 2).toStdString()), 0) : QString();
}

std::optional<QString> SplitPacks(const QString& quantity, const QString& content, const QString& size) {
    const double q = numberOf(WholePlain(quantity));
    const double c = numberOf(decimalText(numberOf(content), 2));
    const double s = numberOf(WholePlain(size));
    if (!(q > 0 && c > 0 && s > 0)) return std::nullopt;
    return decimalText(std::stod(decimalText(q * c / s, 2).toStdString()), 0);
}

QString ExpiryFrom(const QString& t) {
    const QDate start(t.right(4).toInt() - 543, t.mid(3, 2).toInt(), t.left(2).toInt());
    if (!start.isValid()) raiseInvalidArgument();
    return dateToDmyText(start.addDays(730));
}

}  // namespace demo
