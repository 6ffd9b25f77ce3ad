/*
 * Turns a step's exception into the text of an OK box: step() catches it, reportFailure shows what
 * failureText makes of it, and runSteps goes on and counts it.
 */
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
    // A text that names the field's column by itself ("ช่อง dcode ต้อง...") names the box instead.
    const QString column = ve->field().mid(ve->field().lastIndexOf(u'.') + 1);
    // The trailing blank keeps a longer column name from matching: for the field "t.dcode", a text
    // about dcode2 is not cut but follows the box name after a colon.
    const QString own = QStringLiteral("ช่อง %1 ").arg(column);
    if (ve->description().startsWith(own, Qt::CaseInsensitive))
        return QStringLiteral("ช่อง \"%1\" %2").arg(box, ve->description().mid(own.size()));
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
