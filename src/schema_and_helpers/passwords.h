#pragma once

#include <QString>
#include <QVariant>

// The kept forms of user passwords: the legacy form that older user rows hold, and the
// salted hash that every password set from now on is stored as.
namespace Vantrel_Module {

// Appends to output, for each character of typed at position i (from 1), the character
// whose code page 874 code is the character's code plus i. A character whose code plus i
// passes 255, or that has no code in the code page, has no stored form: the failure is
// shown (invalid argument) and the character left out. Returns true when none failed.
bool ScramblePassword(const QString& typed, QString& output);
// Appends the reading of a legacy stored form: each code lowered by its position. A code
// below its position is shown as a failure and left out. Returns true when none failed.
bool UnscramblePassword(const QString& stored, QString& output);

// What every hashed form begins with; no legacy form (at most 10 characters) can be taken
// for a hashed one, because a hashed form is always longer than that.
inline constexpr char kHashedPasswordMarker[] = "$argon2id$";
// The longest text HashPassword can give; the user table's password column must hold it.
inline constexpr int kHashedPasswordMaxLength = 127;

// The salted Argon2id hash of the password (its UTF-8 bytes), with scheme, costs and salt
// in one text. A fresh salt each call.
QString HashPassword(const QString& plain);
// Whether a stored value is in the hashed form (else it is a legacy form).
bool IsHashedPassword(const QString& stored);
// True when typed is the password of the stored value, hashed or legacy. A Null or empty
// stored value never matches; a legacy form matches only the text that scrambles to it with
// no character left out. Shows nothing.
bool PasswordMatches(const QString& typed, const QVariant& stored);

}  // namespace Vantrel_Module
