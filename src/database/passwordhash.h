// Operators' passwords as stored in Aczqx.pwd: a salted, slow hash, never the text.
#pragma once

#include <QString>

namespace passwords {

// The longest password an operator may have, in characters: the login box
// takes no more, so a longer one could never be typed to log in. Every place
// that sets a password (the operator window, the password change, the tool)
// and every box a password is typed into keeps to it.
inline constexpr int kMaxLength = 12;

// "口令不能超过 12 个字符!" for a password longer than kMaxLength; empty otherwise.
QString lengthRefusal(const QString& password);

// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" for a password.
QString hash(const QString& password);
// True when the typed password is the one the stored hash was made from.
// Passwords are compared exactly, letter case included.
bool verify(const QString& typed, const QString& stored);

}  // namespace passwords
