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
    vw::printing::PrinterFont f;
    f.name = style.family.isEmpty() ? QStringLiteral("MS Sans Serif") : style.family;
    f.size = static_cast<float>(style.size);
    f.bold = style.bold;
    f.italic = style.italic;
    f.underline = style.underline;
    f.strikethrough = style.strikeout;
    return vw::printing::toQFont(f);
}

}  // namespace vw::report
