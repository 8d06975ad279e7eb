/*
 * Builds and checks salted PBKDF2-SHA256 password records and still accepts legacy MD5 hex
 * digests. PasswordMatches picks the legacy path by the record's shape alone; otherwise
 * saltedMatches parses the four '$' fields and rederives with the stored salt and count.
 * CheckLoginPassword reads the row, compares, and upgrades a legacy match through SavePassword.
 */
#include "core/password.h"

#include "core/md5.h"
#include "core/sysparas.h"
#include "platform/database.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace core {

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// New records always use this count, while checks use whatever count the stored record carries.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored record is outside input: bound the work it can ask for.
constexpr qulonglong kMaxIterations = 10000000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    // The password enters as UTF-8 here, unlike the legacy digest's code page 936 bytes.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isLowerHex(const QString& text) {
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

bool saltedMatches(const QString& password, const QString& record) {
    // Scheme, 100000, 32 salt digits and 64 hash digits split into exactly four parts; any extra
    // '$' gives five and fails.
    const QStringList parts = record.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const qulonglong iterations = parts[1].toULongLong(&ok);
    // The cap also keeps the count within int for the cast passed to derive.
    if (!ok || iterations == 0 || iterations > kMaxIterations)
        return false;
    if (parts[2].isEmpty() || parts[2].size() % 2 || !isLowerHex(parts[2]))
        return false;
    if (parts[3].size() != kHashBytes * 2 || !isLowerHex(parts[3]))
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    return sameBytes(derive(password, salt, static_cast<int>(iterations)), hash);
}
}  // namespace

QString MakePasswordRecord(const QString& password) {
    // fillRange writes kSaltBytes / 4 = 4 quint32 words, so kSaltBytes must stay a multiple of
    // four.
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(password, salt, kIterations).toHex()));
}

bool IsLegacyPasswordRecord(const QString& record) {
    // A salted record holds '$' and non-hex letters, so it never takes this shape.
    return record.size() == 32 && isLowerHex(record);
}

bool PasswordMatches(const QString& password, const QString& record) {
    if (IsLegacyPasswordRecord(record))
        return sameBytes(Md5ToHex(Md5OfText(password)).toLatin1(), record.toLatin1());
    return saltedMatches(password, record);
}

QString ReadStoredPassword() {
    const QVariant value = platform::Database::instance().scalar(
        QStringLiteral("select fparameter from pisysparameter where fname=?"), {kPasswordRowName});
    // A missing row or NULL value yields an empty string, which neither matching path accepts.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void SavePassword(const QString& password) {
    const QString record = MakePasswordRecord(password);
    platform::Database::instance().execute(
        QStringLiteral("update pisysparameter set fparameter=? where fname=?"),
        {record, kPasswordRowName});
    SysParas.Password = record;
}

bool CheckLoginPassword(const QString& password) {
    const QString stored = ReadStoredPassword();
    if (!PasswordMatches(password, stored))
        return false;
    if (IsLegacyPasswordRecord(stored))
        SavePassword(password);
    return true;
}

}  // namespace core
