#include "steps.h"

namespace vw {

void reportFailure(const std::exception& e) { msgBox(describe(e), MsgButtons::Ok, MsgIcon::None, QString()); }

int runSteps(std::initializer_list<std::function<void()>> steps) {
    int failed = 0;
    for (const auto& s : steps)
        if (!step(s)) ++failed;
    return failed;
}

}  // namespace vw
