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
