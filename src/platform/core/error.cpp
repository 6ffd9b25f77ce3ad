#include "error.h"

namespace vw {

Error::Error(int number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toUtf8()) {}

Error::Error(int number, QString description, QString field)
    : number_(number), description_(std::move(description)), field_(std::move(field)), what_(description_.toUtf8()) {}

void raise(int number, const QString& description) { throw Error(number, description); }
void raiseInvalidArgument() { raise(err::InvalidArgument, QStringLiteral("Invalid procedure call or argument")); }
void raiseOverflow() { raise(err::Overflow, QStringLiteral("Overflow")); }
void raiseTypeMismatch() { raise(err::TypeMismatch, QStringLiteral("Type mismatch")); }
void raiseInvalidUseOfNull() { raise(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null")); }
void raiseObjectNotSet() {
    raise(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

QString describe(const std::exception& e) {
    if (auto* ve = dynamic_cast<const Error*>(&e)) return ve->description();
    return QString::fromUtf8(e.what());
}

}  // namespace vw
