#pragma once

#include "platform/core/error.h"

#include <QString>
#include <utility>

namespace vwtest {

// The error number that f raises, or 0 when it raises none; description, when given, gets
// the error's description ("" when none is raised). Any other exception passes on and
// fails the test.
template <typename F>
int errorOf(F&& f, QString* description = nullptr) {
    if (description) description->clear();
    try {
        std::forward<F>(f)();
    } catch (const vw::Error& e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace vwtest
