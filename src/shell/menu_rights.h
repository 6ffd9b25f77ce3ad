#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace vw::shell {

// The menu items whose state depends on the user's level, by their control names.
struct MenuRight {
    const char* item;  // "Sub1(1)"
    std::optional<bool> enabled;  // nothing: left as it is
};

// What the level does to the menu items: staff (0) loses the drug form, the settings form,
// the DOS import and About; the data manager (1) keeps the drug form; any other level
// leaves every item as it is. The conversion to version 2.1 replaces the whole database,
// so it is withheld like the other settings items.
std::vector<MenuRight> MenuRightsFor(int level);

}  // namespace vw::shell
