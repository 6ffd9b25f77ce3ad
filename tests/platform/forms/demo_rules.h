#pragma once

#include <QString>
#include <optional>

// The demo screen's rules, apart from its form: what the entry boxes' texts become.
namespace demo {

// A typed quantity as the boxes show it while typed in ("1234") and when left ("1,234"):
// rounded to a whole number after hundredths; a text that is no number gives "0" / "".
QString WholePlain(const QString& text);
QString WholeGrouped(const QString& text);

// The packs a quantity of content makes in packs of a size: quantity x content / size, to a
// whole number. Nothing while any of the three is not above 0.
std::optional<QString> SplitPacks(const QString& quantity, const QString& content, const QString& size);

// The expiry date two years (730 days) after a typed start date, both "dd/mm/yyyy" in the
// Buddhist era. A start that is no date raises "Invalid procedure call or argument".
QString ExpiryFrom(const QString& start);

}  // namespace demo
