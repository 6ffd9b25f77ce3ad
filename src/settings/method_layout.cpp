#include "method_layout.h"

namespace vw::settings {

namespace {
const char* const kReportControls[] = {"Text(0)", "Command2(0)", "Command2(1)"};

ControlState s(const char* c, std::optional<bool> visible, std::optional<bool> enabled) {
    return {QString::fromLatin1(c), visible, enabled};
}
}  // namespace

std::vector<ControlState> MethodLayoutOnActivate(double method, bool shownDefaults) {
    if (method != 1 && method != 2) return {};
    const bool two = method == 2;
    std::vector<ControlState> out = {
        s("Frame1(10)", two, std::nullopt),
        s("Combo(2)", two, shownDefaults ? std::nullopt : std::optional<bool>(two)),
        s("Frame1(11)", two, std::nullopt),
        s("Combo(3)", two, std::nullopt),
    };
    if (!shownDefaults)
        for (const char* c : kReportControls) out.push_back(s(c, std::nullopt, !two));
    return out;
}

std::vector<ControlState> MethodLayoutOnPick(double method) {
    if (method != 1 && method != 2) return {};
    const bool two = method == 2;
    std::vector<ControlState> out = {
        s("Frame1(10)", two, std::nullopt),
        s("Frame1(11)", two, std::nullopt),
        s("Combo(2)", two, two ? std::optional<bool>(true) : std::nullopt),
        s("Combo(3)", two, two),
    };
    for (const char* c : kReportControls) out.push_back(s(c, std::nullopt, !two));
    return out;
}

}  // namespace vw::settings
