#include "PasswordVerifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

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
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds,
                                              kDigestBytes);
}

}  // namespace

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
