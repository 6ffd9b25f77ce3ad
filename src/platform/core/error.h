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
// | 35600         | the forms' toolbar (button index)       | vw::err below                      |
//
// Screens raise no numbers of their own: they show the texts their rules give and pass on
// what the layers below raise. A layer's description says in Thai what happened and what to
// do, and ends with its number (numberedText), so that support can tell the failures apart.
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
inline constexpr int OutOfMemory = 7;          // "Out of memory"
inline constexpr int SubscriptOutOfRange = 9;  // "Subscript out of range"
inline constexpr int DivisionByZero = 11;      // "Division by zero"
inline constexpr int TypeMismatch = 13;        // "Type mismatch"
inline constexpr int InternalError = 51;       // "Internal error" (a library's own exception)
inline constexpr int FileNotFound = 53;        // "File not found"
inline constexpr int PermissionDenied = 70;    // "Permission denied"
inline constexpr int PathFileAccess = 75;      // "Path/File access error"
inline constexpr int ObjectNotSet = 91;        // "Object variable or With block variable not set"
inline constexpr int InvalidUseOfNull = 94;    // "Invalid use of Null"
inline constexpr int ControlArrayElement = 340;  // "Control array element doesn't exist"
inline constexpr int InvalidPropertyValue = 380;  // "Invalid property value"
inline constexpr int PropertyReadOnly = 383;      // "'Text' property is read-only"
inline constexpr int IndexOutOfBounds = 35600;    // "Index out of bounds" (a toolbar button)
}  // namespace err

// A failure text as a user reads it: the text, then " [ข้อผิดพลาด N]".
QString numberedText(const QString& text, int number);

// The Thai description of a runtime number above (what happened, what to do, the number).
// `arg` is what the failure is about where its text names one: the element of a control
// array, the text a list does not hold, the file of the file numbers (53, 57, 61, 70, 75, 76).
// A number it does not know gets a general text, with `arg` as its detail.
QString runtimeDescription(int number, const QString& arg = QString());
[[noreturn]] void raiseRuntime(int number, const QString& arg = QString());

[[noreturn]] void raise(int number, const QString& description);
// A failure whose Thai text its raiser gives (what happened, what to do): the number is added.
[[noreturn]] void raiseNumbered(int number, const QString& text);
[[noreturn]] void raiseInvalidArgument();
// A number out of range; `field` names the field it was meant for, so that the screen can
// name the box.
[[noreturn]] void raiseOverflow(const QString& field = QString());
[[noreturn]] void raiseTypeMismatch();
[[noreturn]] void raiseInvalidUseOfNull();
[[noreturn]] void raiseObjectNotSet();

// The number of a failure: an Error's own, else the runtime number of a library's exception
// (7 for memory, 9 for a position out of range, 5 for a bad argument, 51 for any other).
int failureNumber(const std::exception& e);
// The text a failure shows: the description of an Error, else the Thai text of its number,
// with what() of the exception as the detail.
QString describe(const std::exception& e);

}  // namespace vw
