#include "report_fonts.h"

#include "platform/printing/printer_object.h"

#include <QStringList>

namespace vw::report {

void installFontSubstitutions() {
    static const bool done = [] {
        vw::printing::installFontSubstitutions();
        return true;
    }();
    (void)done;
}

QFont fontFor(const FontStyle& style) {
    installFontSubstitutions();
    QFont f(style.family.isEmpty() ? QStringLiteral("MS Sans Serif") : style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeout);
    return f;
}

}  // namespace vw::report
