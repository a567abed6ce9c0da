#include "PasswordVerifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <array>

namespace PasswordVerifier {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Bounds a damaged or hostile verifier cannot push the start-up past.
constexpr int kMinRounds = 1000;
constexpr int kMaxRounds = 1000000;

// SHA-256 (FIPS 180-4), only as far as PBKDF2 needs it: one 64-byte block at
// a time into a state. Every round of PBKDF2 hashes the key's two padded
// blocks again; their states are taken once here instead, which halves the
// work of the check the trainer runs at every start.
constexpr std::array<quint32, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
    0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
    0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
    0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};
constexpr std::array<quint32, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr int kBlockBytes = 64;

using State = std::array<quint32, 8>;
using Block = std::array<quint8, kBlockBytes>;

constexpr quint32 rotr(quint32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

void compress(State& h, const Block& block)
{
    std::array<quint32, 64> w;
    for (int i = 0; i < 16; ++i)
        w[i] = quint32(block[4 * i]) << 24 | quint32(block[4 * i + 1]) << 16 | quint32(block[4 * i + 2]) << 8 |
               quint32(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const quint32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const quint32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    quint32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const quint32 t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
        const quint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

// The last block of a message of one block already hashed and `digest` (32
// bytes) after it: the digest, the end marker and the length in bits.
Block finalBlock(const quint8* digest)
{
    Block b{};
    std::copy(digest, digest + kDigestBytes, b.begin());
    b[kDigestBytes] = 0x80;
    const quint64 bits = quint64(kBlockBytes + kDigestBytes) * 8;
    for (int i = 0; i < 8; ++i)
        b[kBlockBytes - 1 - i] = quint8(bits >> (8 * i));
    return b;
}

void toBytes(const State& h, quint8* out)
{
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = quint8(h[i] >> 24);
        out[4 * i + 1] = quint8(h[i] >> 16);
        out[4 * i + 2] = quint8(h[i] >> 8);
        out[4 * i + 3] = quint8(h[i]);
    }
}

// PBKDF2 with HMAC-SHA256 (RFC 8018) for one 32-byte block of output.
QByteArray derive(const QString& password, const QByteArray& salt, int rounds)
{
    QByteArray key = password.toUtf8();
    if (key.size() > kBlockBytes)
        key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    Block inner{}, outer{};
    for (int i = 0; i < kBlockBytes; ++i) {
        const quint8 k = i < key.size() ? quint8(key[i]) : 0;
        inner[i] = k ^ 0x36;
        outer[i] = k ^ 0x5c;
    }
    State innerStart = kInitialState, outerStart = kInitialState;
    compress(innerStart, inner);
    compress(outerStart, outer);

    // U1 = HMAC(salt || block number 1), a message of any length.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    mac.addData("\0\0\0\1", 4);
    const QByteArray first = mac.result();
    std::array<quint8, kDigestBytes> u{}, result{};
    std::copy(first.cbegin(), first.cend(), u.begin());
    result = u;
    for (int round = 1; round < rounds; ++round) {
        State h = innerStart;
        compress(h, finalBlock(u.data()));
        toBytes(h, u.data());
        h = outerStart;
        compress(h, finalBlock(u.data()));
        toBytes(h, u.data());
        for (int i = 0; i < kDigestBytes; ++i)
            result[i] ^= u[i];
    }
    return QByteArray(reinterpret_cast<const char*>(result.data()), kDigestBytes);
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
