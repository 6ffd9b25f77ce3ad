/*
 * Builds the Thai failure texts and throws them as Error objects. Most raise functions go through
 * runtimeDescription, which hands file numbers with a path to fileErrorText and takes the other
 * sentences from runtimeText; numberedText adds the number at the end. In the other direction,
 * failureNumber and describe turn a caught exception, whether an Error or a library's own, into
 * the number and text to show.
 */
#include "error.h"

#include "file_errors.h"

#include <new>
#include <stdexcept>

namespace vw {

// what_ is made from the member description_, since the parameter has already been moved from.
// This needs description_ to stay declared before what_ in the class. Keeping the UTF-8 bytes in
// the object lets what() return a pointer that lives as long as the Error.
Error::Error(int number, QString description)
    : number_(number), description_(std::move(description)), what_(description_.toUtf8()) {}

Error::Error(int number, QString description, QString field)
    : number_(number), description_(std::move(description)), field_(std::move(field)), what_(description_.toUtf8()) {}

// Only the suffix goes through arg(), so a percent sign in the text, from a file name for example,
// is left alone.
QString numberedText(const QString& text, int number) {
    return text + QStringLiteral(" [ข้อผิดพลาด %1]").arg(number);
}

namespace {

// " (detail)" where there is one.
QString detailOf(const QString& arg) { return arg.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(arg); }

// Gives the sentence without its number. In most cases arg is an optional detail in brackets that
// vanishes when empty.
QString runtimeText(int number, const QString& arg) {
    switch (number) {
    case err::InvalidArgument:
        return QStringLiteral("ทำคำสั่งนี้ไม่ได้ เพราะค่าที่ให้มาไม่ถูกต้องหรือยังไม่พร้อมใช้%1 "
                              "กรุณาตรวจสอบข้อมูลที่ใส่และหน้าจอที่เปิดอยู่ แล้วลองใหม่")
            .arg(detailOf(arg));
    case err::Overflow:
        return QStringLiteral("ตัวเลขมากหรือน้อยเกินกว่าที่เก็บได้%1 กรุณาใส่ตัวเลขที่อยู่ในช่วงที่ใช้ได้ แล้วลองใหม่")
            .arg(detailOf(arg));
    case err::OutOfMemory:
        return QStringLiteral("หน่วยความจำของเครื่องไม่พอ กรุณาปิดโปรแกรมอื่นที่ไม่ได้ใช้ แล้วลองใหม่");
    case err::SubscriptOutOfRange:
        return QStringLiteral("ไม่มีรายการลำดับที่ต้องการ%1 กรุณาตรวจสอบรายการที่เลือก แล้วลองใหม่").arg(detailOf(arg));
    case err::DivisionByZero:
        return QStringLiteral("คำนวณไม่ได้ เพราะต้องหารด้วยศูนย์%1 กรุณาตรวจสอบว่าจำนวนที่ใช้หารไม่เป็นศูนย์ แล้วลองใหม่")
            .arg(detailOf(arg));
    case err::TypeMismatch:
        return QStringLiteral("ข้อมูลไม่ใช่ชนิดที่ต้องการ (เช่น มีตัวอักษรในช่องตัวเลข หรือวันที่ไม่ถูกต้อง)%1 "
                              "กรุณาแก้ให้ถูกต้อง แล้วลองใหม่")
            .arg(detailOf(arg));
    case err::ObjectNotSet:
        return QStringLiteral("ข้อมูลที่ต้องใช้ยังไม่ได้เปิดหรือยังไม่ได้เลือก กรุณาเลือกรายการ หรือปิดหน้าจอนี้แล้วเปิดใหม่");
    case err::InvalidUseOfNull:
        return QStringLiteral("ข้อมูลที่ต้องใช้ยังว่างอยู่%1 กรุณาใส่ข้อมูลให้ครบ แล้วลองใหม่").arg(detailOf(arg));
    // Here arg is part of the sentence itself, as it is for PropertyReadOnly and IndexOutOfBounds,
    // so the raiser has to supply it.
    case err::ControlArrayElement:
        return QStringLiteral("ไม่มีช่องลำดับที่ %1 บนหน้าจอนี้ (ตำแหน่งเกินกว่าที่หน้าจอมี) "
                              "กรุณาตรวจสอบจำนวนหรือรูปแบบที่เลือก ส่วนที่แสดงได้ยังแสดงตามปกติ")
            .arg(arg);
    case err::InvalidPropertyValue:
        return QStringLiteral("ค่าที่ใส่ใช้ไม่ได้%1 กรุณาแก้ให้ถูกต้อง แล้วลองใหม่").arg(detailOf(arg));
    case err::PropertyReadOnly:
        return QStringLiteral("ช่องนี้รับเฉพาะรายการที่อยู่ในรายการให้เลือก ไม่มี %1 ในรายการ กรุณาเลือกจากรายการ")
            .arg(arg);
    case err::IndexOutOfBounds:
        return QStringLiteral("ไม่มีปุ่มหรือรูปลำดับที่ %1 บนแถบเครื่องมือ กรุณาปิดหน้าจอนี้แล้วเปิดใหม่").arg(arg);
    // InternalError has no case of its own and gets the general text below, with arg as the
    // detail.
    default: break;
    }
    return QStringLiteral("เกิดข้อผิดพลาดที่โปรแกรมทำต่อไม่ได้%1 กรุณาลองใหม่ หากยังไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม")
        .arg(detailOf(arg));
}

// For these numbers arg is a file path, not a detail. A number added here should also get its
// wording in file_errors.cpp, or it falls to the default text there.
bool isFileNumber(int number) {
    switch (number) {
    case err::FileNotFound: case file_error::DeviceIo: case file_error::DiskFull:
    case err::PermissionDenied: case err::PathFileAccess: case file_error::PathNotFound:
        return true;
    default: return false;
    }
}

}  // namespace

QString runtimeDescription(int number, const QString& arg) {
    if (isFileNumber(number)) {
        // fileErrorText has already added the number, so its result is returned as it is; passing
        // it through numberedText again would show the number twice.
        if (!arg.isEmpty()) return fileErrorText(number, arg);
        return numberedText(QStringLiteral("อ่านหรือเขียนแฟ้มไม่ได้ กรุณาตรวจสอบแฟ้ม ดิสก์ และสิทธิ์การเขียน แล้วลองใหม่"),
                            number);
    }
    return numberedText(runtimeText(number, arg), number);
}

void raiseRuntime(int number, const QString& arg) { throw Error(number, runtimeDescription(number, arg)); }

// The description is used unchanged, so a caller that wants the number in the text uses
// raiseNumbered.
void raise(int number, const QString& description) { throw Error(number, description); }
void raiseNumbered(int number, const QString& text) { throw Error(number, numberedText(text, number)); }
void raiseInvalidArgument() { raiseRuntime(err::InvalidArgument); }
// The field travels only in the Error object and does not appear in the text.
void raiseOverflow(const QString& field) {
    throw Error(err::Overflow, runtimeDescription(err::Overflow), field);
}
void raiseTypeMismatch() { raiseRuntime(err::TypeMismatch); }
void raiseInvalidUseOfNull() { raiseRuntime(err::InvalidUseOfNull); }
void raiseObjectNotSet() { raiseRuntime(err::ObjectNotSet); }

// The tests go by dynamic type, so derived classes count as well. A std::length_error gives 9, and
// a std::runtime_error, which matches none of the tests, gives 51.
int failureNumber(const std::exception& e) {
    if (auto* ve = dynamic_cast<const Error*>(&e)) return ve->number();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return err::OutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return err::SubscriptOutOfRange;
    if (dynamic_cast<const std::invalid_argument*>(&e) || dynamic_cast<const std::domain_error*>(&e))
        return err::InvalidArgument;
    return err::InternalError;
}

QString describe(const std::exception& e) {
    if (auto* ve = dynamic_cast<const Error*>(&e)) return ve->description();
    const int n = failureNumber(e);
    // At this point n is 5, 7, 9 or 51, none of them a file number, so what() is used as a detail
    // and cannot be mistaken for a path.
    return runtimeDescription(n, n == err::OutOfMemory ? QString() : QString::fromUtf8(e.what()));
}

}  // namespace vw
