#include "steps.h"

namespace vw {

std::function<QString(const QString&)>& fieldBoxCaption() {
    static std::function<QString(const QString&)> f;
    return f;
}

QString failureText(const std::exception& e) {
    const auto* ve = dynamic_cast<const Error*>(&e);
    if (!ve || ve->field().isEmpty() || !fieldBoxCaption()) return describe(e);
    const QString box = fieldBoxCaption()(ve->field()).trimmed();
    if (box.isEmpty()) return describe(e);
    return QStringLiteral("ช่อง \"%1\": %2").arg(box, ve->description());
}

void reportFailure(const std::exception& e) { msgBox(failureText(e), MsgButtons::Ok, MsgIcon::None, QString()); }

int runSteps(std::initializer_list<std::function<void()>> steps) {
    int failed = 0;
    for (const auto& s : steps)
        if (!step(s)) ++failed;
    return failed;
}

}  // namespace vw
