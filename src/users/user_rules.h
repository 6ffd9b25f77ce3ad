#pragma once

#include "platform/db/database.h"
#include "schema_and_helpers/vantrel_module.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The rules of user management, apart from the window: who may do what on which row, the
// level list and box, the password checks, and the writes to the user table by row id.
namespace vw::users {

// The user levels, by their number.
inline constexpr int kStaff = 0;
inline constexpr int kDataManager = 1;
inline constexpr int kAdministrator = 2;
// The level list's entries; an entry's position is its level.
QStringList LevelNames();

// The user who came with the database: never deleted, its level never changed here.
inline constexpr const char* kReservedUser = Vantrel_Module::kReservedUserName;
bool IsReservedUser(const QString& storedName);  // exactly, case counting
// The picked row is the logged-in user's own: the same name exactly. With the login
// switched off no one is logged in, so no row is anyone's own.
bool IsOwnRow(const QString& rowName, const QString& loginUserName);

// A stored password that the login can match: anything but Null, empty or blanks.
bool HasPassword(const QVariant& stored);

// What the logged-in level allows, as the toolbar and the entry boxes show it.
bool CanAdd(int loginLevel);
bool CanDelete(int loginLevel);

// What a row pick turns on. An unset member is left as it stands.
struct PickRights {
    bool deleteOn = false;
    bool saveOn = false;                 // save at once, without the current password
    std::optional<bool> passwordBoxOn;   // the current-password box
    std::optional<bool> levelOn;         // the level list and the level box
    bool newPasswordOpen = false;        // the new-password boxes open at once (first password)
};
PickRights RightsOnPick(int loginLevel, bool ownRow, bool reserved, bool hasPassword);

// Whether the current-password check, passed, opens the new-password boxes: on one's own
// row at any level, and on any row for an administrator.
bool CurrentPasswordOpens(int loginLevel, bool ownRow);
// The check itself: a typed password that matches the stored one.
bool CurrentPasswordPasses(const QString& typed, const QVariant& stored);

// The level list's entry for a text of the level box: the number the text begins with,
// rounded to the nearest whole number (halves to even); no number counts as 0. Nothing for
// a number that names no entry.
std::optional<int> LevelEntryFor(const QString& levelText);
// The level a save stores from the level box: empty is staff; otherwise exactly 0, 1 or 2.
std::optional<int> StoredLevelFor(const QString& levelText);

// What a save or a delete asks for, as the form's boxes hold it.
struct NewUser {
    QString name;
    QString password;
    QString confirmation;
    QString levelText;
};
struct UserChange {
    qint64 id = 0;                 // the picked row
    QString newPassword;           // empty: the stored password stays
    QString confirmation;
    std::optional<QString> levelText;  // unset: the level stays (not the administrator's to change)
};

// The outcome of a command: done, or refused with the message saying why.
struct Outcome {
    bool done = false;
    QString message;  // empty when done
    // Which box the user should correct (its index in the form's Text family), or -1.
    int box = -1;
    static Outcome ok() { return {true, {}, -1}; }
    static Outcome refused(QString m, int box = -1) { return {false, std::move(m), box}; }
};

// The messages.
QString ReservedUserMessage();      // "ไม่สามารถลบ USER นี้ได้"
QString DeleteQuestion();           // "ต้องการลบข้อมูลผู้ใช้รายการนี้"
QString PasswordsDifferMessage();   // "รหัสผ่านป้อนไม่เหมือนกัน ป้อนรหัสผ่านใหม่"

// The password and its confirmation are the same text exactly.
bool PasswordsAgree(const QString& password, const QString& confirmation);

struct UserRow {
    qint64 id = 0;
    QString name;      // as stored
    QVariant password;  // as stored; never shown
    QVariant level;
};

// The user table of one database. Rows are named by their row id, so that a command acts
// on the row that was picked whatever the list shows by then.
class UserTable {
public:
    explicit UserTable(vw::db::Database db) : db_(std::move(db)) {}

    std::optional<UserRow> find(qint64 id) const;
    // The login is on unless constant1's expnum4 is 1 (a Null value is not).
    bool loginIsOn() const;

    // Checks and writes; a write the database refuses is raised as its error, the table
    // unchanged.
    Outcome add(const NewUser& user) const;
    Outcome change(const UserChange& change) const;
    Outcome remove(qint64 id) const;
    // Whether remove would go ahead, asked before the user is asked to confirm.
    Outcome removable(qint64 id) const;

    // Whether a user other than the row except has that name, without regard to case.
    bool nameTaken(const QString& name, qint64 except = 0) const;
    // While the login is on, this row is the last administrator who can log in.
    bool isLastAdministrator(qint64 id) const;

private:
    vw::db::Database db_;
};

}  // namespace vw::users
