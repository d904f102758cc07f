#include "core/db/password_hash.h"

#include "core/platform/cipher.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace voran {

namespace {

constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kTag = QStringLiteral("$PBKDF2$");
const QString kInitialTag = QStringLiteral("$PBKDF2I$");

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

constexpr auto kB64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

}  // namespace

QString NormalizedPassword(const QString& password)
{
    return password.trimmed().toUpper();
}

QString HashPassword(const QString& password, bool initial)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return QString();
    const QByteArray hash = derive(NormalizedPassword(password).toUtf8(), salt, kIterations);
    if (hash.isEmpty())
        return QString();
    return (initial ? kInitialTag : kTag) + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64(kB64)) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64(kB64));
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(kTag) || stored.startsWith(kInitialTag);
}

bool IsInitialPasswordHash(const QString& stored)
{
    return stored.startsWith(kInitialTag);
}

bool VerifyPassword(const QString& password, const QString& stored)
{
    const QString normalized = NormalizedPassword(password);
    if (!IsPasswordHash(stored)) {
        if (stored.trimmed().isEmpty())
            return false;
        // The older cipher took the first six characters only.
        return CryptText(normalized.left(6), QStringLiteral("E")) == stored.trimmed().toUpper();
    }
    const QStringList parts = stored.split(QLatin1Char('$'));  // "", tag, iterations, salt, hash
    if (parts.size() != 5)
        return false;
    bool ok = false;
    const int iterations = parts[2].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(), kB64);
    const auto expected = QByteArray::fromBase64Encoding(parts[4].toLatin1(), kB64);
    if (!salt || !expected || (*expected).size() != kHashBytes)
        return false;
    const QByteArray actual = derive(normalized.toUtf8(), *salt, iterations);
    return actual.size() == kHashBytes && CRYPTO_memcmp(actual.constData(), (*expected).constData(), kHashBytes) == 0;
}

}  // namespace voran
