/*
 * Decides what a logged-in level may do with a picked user row, and adds, changes and deletes rows
 * of the "user" table. The free functions judge their arguments alone; the UserTable methods
 * combine them with queries on the database they hold. A command runs its checks in order, stops
 * at the first one broken and returns a refusal with its message, so nothing is written until all
 * of them have passed. The rights worked out for a pick only set the controls, and the table
 * methods test the row again from what is stored.
 */
#include "user_rules.h"

#include "platform/core/number_text.h"
#include "schema_and_helpers/passwords.h"

#include <cmath>

namespace vw::users {

QStringList LevelNames() {
    return {QStringLiteral("เจ้าหน้าที่"), QStringLiteral("ผู้จัดการข้อมูล"), QStringLiteral("ผู้ดูแลระบบ")};
}

bool IsReservedUser(const QString& storedName) { return storedName == QLatin1String(kReservedUser); }

bool IsOwnRow(const QString& rowName, const QString& loginUserName) {
    // Without the empty test, a row with an empty name would count as one's own while no one is
    // logged in.
    return !loginUserName.isEmpty() && rowName == loginUserName;
}

bool HasPassword(const QVariant& stored) { return !vw::isNull(stored) && !stored.toString().trimmed().isEmpty(); }

bool CanAdd(int loginLevel) { return loginLevel == kAdministrator; }
bool CanDelete(int loginLevel) { return loginLevel == kAdministrator; }

PickRights RightsOnPick(int loginLevel, bool ownRow, bool reserved, bool hasPassword) {
    (void)ownRow;  // below the administrator, one's own row and another's pick alike
    // Starts with every switch off and both optionals unset, and a branch sets only what it
    // grants. A level of 3 thus gets saveOn alone, and the password and level boxes stay as they
    // were.
    PickRights r;
    // saveOn stays false here, so the pick itself enables no save; the current-password box is all
    // it turns on.
    if (loginLevel < kAdministrator) {
        r.passwordBoxOn = true;
        r.levelOn = false;
    } else if (loginLevel == kAdministrator) {
        // On for the reserved user too: that row is turned down later, by removable.
        r.deleteOn = true;
        r.saveOn = true;
        r.levelOn = !reserved;
        // A user without a password gets a first one from the administrator, with no
        // current password to type.
        r.newPasswordOpen = !hasPassword;
        r.passwordBoxOn = hasPassword;
    } else {
        // A level above the administrator's gets neither column of rights.
        r.saveOn = true;
    }
    return r;
}

bool CurrentPasswordOpens(int loginLevel, bool ownRow) { return ownRow || loginLevel == kAdministrator; }

bool CurrentPasswordPasses(const QString& typed, const QVariant& stored) {
    // An empty box fails before the stored value is looked at, so a row without a password can't
    // be passed by typing nothing.
    return !typed.isEmpty() && Vantrel_Module::PasswordMatches(typed, stored);
}

namespace {
// The number a text begins with, as the level box reads it: blanks, a sign, digits and
// decimals; nothing when it does not begin with a number.
std::optional<double> leadingNumber(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == u' ') ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." are
    // not. isDigit also accepts Thai digits; the test below 128 ends the number there.
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    // For "  -1.5x", start is 2 and i is 6, which gives "-1.5".
    return vw::parseNumberText(text.mid(start, i - start));
}
}  // namespace

std::optional<int> LevelEntryFor(const QString& levelText) {
    const double v = vw::roundHalfEven(leadingNumber(levelText).value_or(0));
    // Compared as a double, before the cast, so a huge number can't overflow the int. "1.5" rounds
    // to 2 and "2.5" also to 2, both valid; "2.6" rounds to 3 and names no entry.
    if (v < kStaff || v > kAdministrator) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> StoredLevelFor(const QString& levelText) {
    const QString t = levelText.trimmed();
    if (t.isEmpty()) return kStaff;
    // Stricter than LevelEntryFor: " 2 " gives 2 after the trim, but "1.5", "02" and "+1" are
    // refused although the list finds an entry for them.
    if (t.size() == 1 && t[0] >= u'0' && t[0] <= u'2') return t[0].unicode() - u'0';
    return std::nullopt;
}

QString ReservedUserMessage() { return QStringLiteral("ไม่สามารถลบ USER นี้ได้"); }
QString DeleteQuestion() { return QStringLiteral("ต้องการลบข้อมูลผู้ใช้รายการนี้"); }
QString PasswordsDifferMessage() { return QStringLiteral("รหัสผ่านป้อนไม่เหมือนกัน ป้อนรหัสผ่านใหม่"); }

bool PasswordsAgree(const QString& password, const QString& confirmation) { return password == confirmation; }

namespace {
QString noNameMessage() { return QStringLiteral("กรุณาป้อนชื่อผู้ใช้"); }
QString nameTakenMessage(const QString& name) {
    return QStringLiteral("มีผู้ใช้ชื่อ \"%1\" อยู่แล้ว (ไม่นับตัวพิมพ์เล็กหรือใหญ่) กรุณาใช้ชื่ออื่น").arg(name);
}
QString noPasswordMessage() { return QStringLiteral("กรุณาป้อนรหัสผ่าน ผู้ใช้ต้องมีรหัสผ่าน"); }
QString badLevelMessage() { return QStringLiteral("ระดับผู้ใช้ต้องเป็น 0, 1 หรือ 2"); }
QString lastAdministratorMessage() {
    return QStringLiteral("ผู้ใช้นี้เป็นผู้ดูแลระบบคนสุดท้ายที่เข้าระบบได้ จึงลบหรือลดระดับไม่ได้\n"
                          "กรุณาเพิ่มผู้ดูแลระบบที่มีรหัสผ่านอีกคนก่อน");
}
QString missingRowMessage() { return QStringLiteral("ไม่พบผู้ใช้รายการนี้ อาจถูกลบไปแล้ว"); }
QString reservedLevelMessage() { return QStringLiteral("ไม่สามารถเปลี่ยนระดับของ USER นี้ได้"); }
}  // namespace

std::optional<UserRow> UserTable::find(qint64 id) const {
    auto rs = db_.openRecordset(
        QStringLiteral("select rowid as uid, username, password, level from \"user\" where rowid = ?"), {id});
    if (rs.bof() || rs.eof()) return std::nullopt;
    return UserRow{rs.value(QStringLiteral("uid")).toLongLong(), rs.value(QStringLiteral("username")).toString(),
                   rs.value(QStringLiteral("password")), rs.value(QStringLiteral("level"))};
}

bool UserTable::loginIsOn() const {
    const QVariant v = db_.scalar(QStringLiteral("select expnum4 from constant1"));
    const auto n = vw::numericValue(v);
    // A value that can't be read as a number leaves the login on, as Null does.
    return !(n && *n == 1);
}

bool UserTable::nameTaken(const QString& name, qint64 except) const {
    // The column compares without regard to case, as the login's lookup does.
    return db_.scalar(QStringLiteral("select count(*) from \"user\" where username = ? and rowid <> ?"), {name, except})
               .toLongLong() > 0;
}

bool UserTable::isLastAdministrator(qint64 id) const {
    if (!loginIsOn()) return false;
    const auto row = find(id);
    if (!row) return false;
    const auto level = vw::numericValue(row->level);
    // A row that couldn't log in as administrator anyway isn't the last one, so it may be deleted
    // or lowered.
    if (!level || *level != kAdministrator || !HasPassword(row->password)) return false;
    // The other administrators' passwords are tested here with HasPassword, not in the query, so
    // one holding only blanks doesn't count. With one administrator who has a password and a
    // second whose password is blank, the first is the last.
    auto rs = db_.openRecordset(
        QStringLiteral("select password from \"user\" where level = ? and rowid <> ?"), {kAdministrator, id});
    for (; !rs.eof(); rs.moveNext())
        if (HasPassword(rs.value(0))) return false;
    return true;
}

Outcome UserTable::add(const NewUser& u) const {
    if (u.name.trimmed().isEmpty()) return Outcome::refused(noNameMessage(), 0);
    if (nameTaken(u.name)) return Outcome::refused(nameTakenMessage(u.name), 0);
    if (u.password.isEmpty()) return Outcome::refused(noPasswordMessage(), 1);
    if (!PasswordsAgree(u.password, u.confirmation)) return Outcome::refused(PasswordsDifferMessage(), 1);
    const auto level = StoredLevelFor(u.levelText);
    // Tests whether there is a level, not its value: staff is 0 and must pass.
    if (!level) return Outcome::refused(badLevelMessage(), 3);
    db_.execute(QStringLiteral("insert into \"user\" (username, password, level) values (?, ?, ?)"),
                {u.name, Vantrel_Module::HashPassword(u.password), *level});
    return Outcome::ok();
}

Outcome UserTable::change(const UserChange& c) const {
    const auto row = find(c.id);
    if (!row) return Outcome::refused(missingRowMessage());
    // Two empty boxes agree, so a change of level alone gets through.
    if (!PasswordsAgree(c.newPassword, c.confirmation)) return Outcome::refused(PasswordsDifferMessage(), 1);
    std::optional<int> level;
    if (c.levelText) {
        level = StoredLevelFor(*c.levelText);
        if (!level) return Outcome::refused(badLevelMessage(), 3);
        const auto now = vw::numericValue(row->level);
        // Saving the level a row already has is no change, so the reserved user and the last
        // administrator can still get a new password with the level box filled in. A stored level
        // that isn't a number counts as changed.
        const bool changes = !now || *now != *level;
        if (changes && IsReservedUser(row->name)) return Outcome::refused(reservedLevelMessage(), 3);
        if (changes && *level < kAdministrator && isLastAdministrator(c.id))
            return Outcome::refused(lastAdministratorMessage(), 3);
    }
    // Password and level are written together or not at all: if the second update fails, the first
    // is not kept.
    vw::db::Transaction t(db_);
    if (!c.newPassword.isEmpty())
        db_.execute(QStringLiteral("update \"user\" set password = ? where rowid = ?"),
                    {Vantrel_Module::HashPassword(c.newPassword), c.id});
    if (level) db_.execute(QStringLiteral("update \"user\" set level = ? where rowid = ?"), {*level, c.id});
    t.commit();
    return Outcome::ok();
}

Outcome UserTable::removable(qint64 id) const {
    const auto row = find(id);
    if (!row) return Outcome::refused(missingRowMessage());
    if (IsReservedUser(row->name)) return Outcome::refused(ReservedUserMessage());
    if (isLastAdministrator(id)) return Outcome::refused(lastAdministratorMessage());
    return Outcome::ok();
}

Outcome UserTable::remove(qint64 id) const {
    // Checked again although the form may have asked before confirming, since the row or the other
    // administrators can have changed in between.
    if (Outcome o = removable(id); !o.done) return o;
    db_.execute(QStringLiteral("delete from \"user\" where rowid = ?"), {id});
    return Outcome::ok();
}

}  // namespace vw::users
