#pragma once

#include <QStringList>

namespace vw::settings {

// The names the two printer boxes offer: the installed printers as the printing layer lists
// them, in its order, each name exactly as given; a name of blanks only is left out.
QStringList PrinterNames();

}  // namespace vw::settings
