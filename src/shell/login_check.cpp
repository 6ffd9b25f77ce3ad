#include "login_check.h"

#include "platform/core/error.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"
#include "schema_and_helpers/passwords.h"

namespace vw::shell {

using namespace Vantrel_Module;
using vw::step;

LoginCheck CheckLogin(const vw::db::Database& db, const QString& typedName, const QString& typedPassword) {
    LoginCheck result;
    vw::db::Recordset rs;
    // The typed name is a value of the query, never part of its text.
    if (!step([&] { rs = db.openRecordset(QStringLiteral("select * from \"user\" where username = ?"), {typedName}); }))
        return result;
    if (rs.bof() || rs.eof()) {
        result.outcome = LoginOutcome::UnknownName;
        result.message = QStringLiteral("โปรดตรวจสอบชื่อผู้ใช้");
        return result;
    }
    QVariant stored;
    step([&] { stored = rs.value(QStringLiteral("password")); });
    if (!PasswordMatches(typedPassword, stored)) {
        result.outcome = LoginOutcome::WrongPassword;
        result.message = QStringLiteral("รหัสผ่านไม่ถูกต้อง");
        return result;
    }
    result.outcome = LoginOutcome::LoggedIn;
    // A password still in the old scrambled form is kept as a hash from now on, where the
    // column can hold one.
    if (!IsHashedPassword(stored.toString())) {
        result.rehash = true;
        const QString hashed = HashPassword(typedPassword);
        if (rs.field(QStringLiteral("password")).size() >= hashed.size()) {
            step([&] {
                rs.edit();
                rs.setValue(QStringLiteral("password"), hashed);
                rs.update();
            });
        }
    }
    step([&] { result.userName = rs.value(QStringLiteral("username")).toString(); });
    step([&] {
        const QVariant level = rs.value(QStringLiteral("level"));
        if (vw::isNull(level)) vw::raiseInvalidUseOfNull();
        const double n = vw::roundHalfEven(level.toDouble());
        if (n < -32768 || n > 32767) vw::raiseOverflow();
        result.level = static_cast<qint16>(n);
    });
    rs.close();
    return result;
}

}  // namespace vw::shell
