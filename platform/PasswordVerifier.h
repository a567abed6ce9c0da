#pragma once
// The database password's verifier: a salted PBKDF2 digest stored in the
// database by the build, so that the connection can refuse a wrong password
// (the SQLite driver itself accepts any). The text holds everything needed to
// check it again: "pbkdf2-sha256$<rounds>$<salt hex>$<digest hex>".

#include <QByteArray>
#include <QString>

namespace PasswordVerifier {

// A verifier of `password` with a fresh random salt.
QString make(const QString& password, int rounds = 10000);

// True when `password` is the one `verifier` was made from. A malformed
// verifier matches nothing.
bool matches(const QString& password, const QString& verifier);

// PBKDF2 with HMAC-SHA256 (RFC 8018) from the core library alone: what the
// verifier is checked with when libgcrypt is unavailable.
QByteArray pbkdf2Sha256(const QByteArray& key, const QByteArray& salt, int rounds, int bytes);

}  // namespace PasswordVerifier
