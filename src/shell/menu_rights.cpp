#include "menu_rights.h"

namespace vw::shell {

std::vector<MenuRight> MenuRightsFor(int level) {
    if (level != 0 && level != 1) {
        return {{"Sub1(0)", {}}, {"Sub1(1)", {}}, {"Sub1(2)", {}}, {"Sub3(0)", {}},
                {"Sub3(1)", {}}, {"Sub3(2)", {}}, {"Sub3(3)", {}}, {"Sub3(4)", {}}};
    }
    const bool manager = level == 1;
    return {
        {"Sub1(0)", true},    {"Sub1(1)", manager}, {"Sub1(2)", true},  {"Sub3(0)", false},
        {"Sub3(1)", true},    {"Sub3(2)", false},   {"Sub3(3)", false}, {"Sub3(4)", false},
    };
}

}  // namespace vw::shell
