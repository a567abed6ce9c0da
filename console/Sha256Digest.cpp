/*
 * Wraps an OpenSSL digest context that the object owns. A failure at any step is remembered: later
 * data is ignored and result stays empty until reset.
 */
#include "Sha256Digest.h"

#include <openssl/evp.h>

Sha256Digest::Sha256Digest() : m_context(EVP_MD_CTX_new())
{
    reset();
}

Sha256Digest::~Sha256Digest()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256Digest::reset()
{
    m_failed = !m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1;
}

void Sha256Digest::addData(QByteArrayView bytes)
{
    if (!m_failed && !bytes.isEmpty())
        m_failed = EVP_DigestUpdate(m_context, bytes.data(), size_t(bytes.size())) != 1;
}

QByteArray Sha256Digest::result()
{
    if (m_failed)
        return QByteArray();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Finalising ends the context, so reset must come before more data is added.
    m_failed = EVP_DigestFinal_ex(m_context, digest, &length) != 1;
    return m_failed ? QByteArray() : QByteArray(reinterpret_cast<const char*>(digest), int(length));
}
