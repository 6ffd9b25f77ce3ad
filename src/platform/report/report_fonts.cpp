#include "report_fonts.h"

#include <QStringList>

namespace vw::report {

void installFontSubstitutions() {
    static const bool done = [] {
        const QStringList thai{QStringLiteral("Loma"), QStringLiteral("Garuda"), QStringLiteral("Waree")};
        for (const char* windowsName : {"MS Sans Serif", "Microsoft Sans Serif"}) {
            const QString name = QString::fromLatin1(windowsName);
            QStringList missing;
            const QStringList have = QFont::substitutes(name);
            for (const QString& f : thai)
                if (!have.contains(f)) missing << f;
            if (!missing.isEmpty()) QFont::insertSubstitutions(name, missing);
        }
        return true;
    }();
    (void)done;
}

QFont fontFor(const FontSpec& spec) {
    installFontSubstitutions();
    QFont f(spec.family.isEmpty() ? QStringLiteral("MS Sans Serif") : spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeout);
    return f;
}

}  // namespace vw::report
