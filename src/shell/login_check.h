#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace vw::shell {

// What a login attempt comes to, apart from the form that asked.
enum class LoginOutcome {
    Failed,         // the lookup could not run; its failure has been shown
    UnknownName,    // no row carries the name
    WrongPassword,  // the first row's password is another
    LoggedIn,
};

struct LoginCheck {
    LoginOutcome outcome = LoginOutcome::Failed;
    // The box the form shows for the outcome; empty when it shows none.
    QString message;
    // The name as the row stores it (its letter case may differ from what was typed).
    QString userName;
    // The row's level; none when it could not be read (the failure has been shown).
    std::optional<qint16> level;
    // The row held the password in the old scrambled form; it is now kept as a hash where
    // the column can hold one.
    bool rehash = false;
};

// Checks a typed name and password against the user table of db: the lookup, the password,
// the rewrite of an old password as a hash, the name and level of the user. Failures of its
// steps are shown through the message sink and the next step runs; it opens no window.
LoginCheck CheckLogin(const vw::db::Database& db, const QString& typedName, const QString& typedPassword);

}  // namespace vw::shell
