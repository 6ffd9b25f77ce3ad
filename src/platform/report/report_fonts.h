#pragma once

#include "report_template.h"

#include <QFont>

namespace vw::report {

// The Windows font names that templates and forms use ("MS Sans Serif", "Microsoft Sans
// Serif") are drawn in a Thai face. The engine installs this itself before it draws; the
// application may call it at start as well (it is idempotent).
void installFontSubstitutions();

// The font of a template item; an item without a family takes "MS Sans Serif".
QFont fontFor(const FontStyle& style);

}  // namespace vw::report
