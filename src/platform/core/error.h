#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace vw {

// A failure with a number and a description, as the screens show and test them.
// Database errors carry the Jet numbers; others the classic runtime numbers.
//
// Who raises which numbers (a number keeps its meaning wherever it is raised; a new number
// goes into its owner's list, and a new owner takes a range nobody holds):
//
// | range         | owner                                   | named in                           |
// |---------------|-----------------------------------------|------------------------------------|
// | 1 - 999       | the classic runtime errors, every layer | vw::err below                      |
// | 482           | the printing layer ("Printer error")    | platform/printing/printer_object.h |
// | 3000 - 3999   | the database layer (Jet's numbers)      | platform/db/jet_errors.h           |
// | 20500 - 20599 | the report engine                       | platform/report/report_errors.h    |
//
// Screens raise no numbers of their own: they show the texts their rules give and pass on
// what the layers below raise.
class Error : public std::exception {
public:
    Error(int number, QString description);
    // A failure of one field of a record (a text too long for it, a letter in a number):
    // the screen that shows it can name the box that holds the field.
    Error(int number, QString description, QString field);

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& field() const noexcept { return field_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QString field_;
    QByteArray what_;
};

// Runtime error numbers the application relies on.
namespace err {
inline constexpr int InvalidArgument = 5;      // "Invalid procedure call or argument"
inline constexpr int Overflow = 6;             // "Overflow"
inline constexpr int SubscriptOutOfRange = 9;  // "Subscript out of range"
inline constexpr int TypeMismatch = 13;        // "Type mismatch"
inline constexpr int FileNotFound = 53;        // "File not found"
inline constexpr int PermissionDenied = 70;    // "Permission denied"
inline constexpr int PathFileAccess = 75;      // "Path/File access error"
inline constexpr int ObjectNotSet = 91;        // "Object variable or With block variable not set"
inline constexpr int InvalidUseOfNull = 94;    // "Invalid use of Null"
inline constexpr int ControlArrayElement = 340;  // "Control array element doesn't exist"
inline constexpr int InvalidPropertyValue = 380;  // "Invalid property value"
}  // namespace err

[[noreturn]] void raise(int number, const QString& description);
[[noreturn]] void raiseInvalidArgument();
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseTypeMismatch();
[[noreturn]] void raiseInvalidUseOfNull();
[[noreturn]] void raiseObjectNotSet();

// The text a failure shows: the description of an Error, else what() of any exception.
QString describe(const std::exception& e);

}  // namespace vw
