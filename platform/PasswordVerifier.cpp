#include "PasswordVerifier.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <gcrypt.h>

namespace PasswordVerifier {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Bounds a damaged or hostile verifier cannot push the start-up past.
constexpr int kMinRounds = 1000;
constexpr int kMaxRounds = 1000000;

QByteArray derive(const QString& password, const QByteArray& salt, int rounds)
{
    // The trainer checks the password at every start, before its first
    // window: libgcrypt's PBKDF2 (a library the process has loaded anyway)
    // gives the same digest in a fraction of the time of the one below, which
    // stays for the case libgcrypt refuses.
    static const bool ready = gcry_check_version(nullptr) != nullptr;
    const QByteArray key = password.toUtf8();
    QByteArray digest(kDigestBytes, Qt::Uninitialized);
    if (ready
        && gcry_kdf_derive(key.constData(), size_t(key.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.constData(),
                           size_t(salt.size()), static_cast<unsigned long>(rounds), size_t(digest.size()),
                           digest.data())
               == 0)
        return digest;
    return pbkdf2Sha256(key, salt, rounds, kDigestBytes);
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& key, const QByteArray& salt, int rounds, int bytes)
{
    // RFC 8018: block i is U1 ^ ... ^ Urounds, U1 = HMAC(key, salt || i as
    // four big-endian bytes), each further U the HMAC of the one before.
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, key);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < bytes; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int r = 1; r < rounds; ++r) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype i = 0; i < t.size(); ++i)
                t[i] = char(t[i] ^ u[i]);
        }
        derived += t;
    }
    derived.truncate(bytes);
    return derived;
}

QString make(const QString& password, int rounds)
{
    std::array<quint32, kSaltBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return QStringList{kScheme, QString::number(rounds), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(password, salt, rounds).toHex())}
        .join('$');
}

bool matches(const QString& password, const QString& verifier)
{
    const QStringList parts = verifier.split('$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < kMinRounds || rounds > kMaxRounds)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray stored = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || stored.size() != kDigestBytes)
        return false;
    const QByteArray given = derive(password, salt, rounds);
    // Compared in full whatever differs first, so the time says nothing.
    unsigned char diff = 0;
    for (int i = 0; i < kDigestBytes; ++i)
        diff |= static_cast<unsigned char>(given[i] ^ stored[i]);
    return diff == 0;
}

}  // namespace PasswordVerifier
