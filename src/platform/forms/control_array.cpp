#include "control_array.h"

#include "platform/core/error.h"

namespace vw::forms {

QString memberName(const QString& family, int index) { return QStringLiteral("%1(%2)").arg(family).arg(index); }

void raiseNoSuchElement(int index) { raiseRuntime(err::ControlArrayElement, QString::number(index)); }

}  // namespace vw::forms
