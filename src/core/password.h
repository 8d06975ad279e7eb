#pragma once
// The one user's password as stored in the parameter row "密码":
// "pbkdf2-sha256$iterations$salt$hash" (salt and hash in lower-case hex).
// A 32-digit MD5 digest left by earlier releases is still accepted once and
// replaced by the salted form at that login.
#include <QString>

namespace core {

inline const QString kPasswordRowName = QStringLiteral("密码");

// A new salted record for the password, exactly as typed.
QString MakePasswordRecord(const QString& password);
// Whether the typed password matches a stored record (salted or legacy MD5).
// An empty or malformed record never matches.
bool PasswordMatches(const QString& password, const QString& record);
// Whether the record is a legacy digest (32 lower-case hex digits).
bool IsLegacyPasswordRecord(const QString& record);

// The stored record from pisysparameter, empty when the row is missing.
QString ReadStoredPassword();
// Writes a new salted record for the password into the row and SysParas.Password.
void SavePassword(const QString& password);

// The login check: reads the stored record, compares the text exactly as typed,
// and on a match with a legacy digest stores the salted form instead.
// Database failures raise platform::SqlError.
bool CheckLoginPassword(const QString& password);

}  // namespace core
