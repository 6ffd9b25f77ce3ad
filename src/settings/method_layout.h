#pragma once

#include <QString>
#include <optional>
#include <vector>

// Which controls of the settings form print method 1 (a report file) and 2 (the
// application's own drawing) offer.
namespace vw::settings {

struct ControlState {
    QString control;
    std::optional<bool> visible;  // nothing: left as it is
    std::optional<bool> enabled;
};

// On activation, by the print method the form shows after the defaults; shownDefaults when
// the stored method read 0 and the defaults were put in. A method other than 1 and 2
// changes nothing.
std::vector<ControlState> MethodLayoutOnActivate(double method, bool shownDefaults);
// On a pick of "1" or "2" in Combo(0).
std::vector<ControlState> MethodLayoutOnPick(double method);

}  // namespace vw::settings
