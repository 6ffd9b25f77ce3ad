#include "report_errors.h"

namespace vw::report {

namespace {

QString whatToDo(int number) {
    switch (number) {
    case rpterr::CannotOpenReport:
        return QStringLiteral("กรุณาตรวจสอบว่าแฟ้มรายงานอยู่ในโฟลเดอร์ของโปรแกรม แล้วลองใหม่");
    case rpterr::UnknownFormulaName:
    case rpterr::InvalidTemplate:
        return QStringLiteral("กรุณาใช้แฟ้มรายงานที่มากับโปรแกรมรุ่นนี้ แล้วลองใหม่");
    case rpterr::FormulaError: return QStringLiteral("กรุณาแก้สูตรหรือเงื่อนไขของรายงานให้ถูกต้อง แล้วลองใหม่");
    case rpterr::CannotOpenData:
        return QStringLiteral("กรุณาตรวจสอบว่าแฟ้มข้อมูลของรายงานยังอยู่ และไม่มีโปรแกรมอื่นเปิดใช้ แล้วลองใหม่");
    case rpterr::OutputFailed:
        return QStringLiteral("กรุณาตรวจสอบเครื่องพิมพ์หรือที่เก็บแฟ้ม แล้วลองใหม่");
    default: return QStringLiteral("กรุณาลองใหม่ หากยังไม่ได้ โปรดแจ้งผู้ดูแลโปรแกรม");
    }
}

}  // namespace

QString reportDescription(int number, const QString& text) {
    // A text that already says what to do (or holds a failure that does) is not told twice.
    const bool says = text.contains(QStringLiteral("กรุณา")) || text.contains(QStringLiteral("โปรด"));
    return numberedText(says ? text : text + u' ' + whatToDo(number), number);
}

void raiseReport(int number, const QString& text) { vw::raise(number, reportDescription(number, text)); }

}  // namespace vw::report
