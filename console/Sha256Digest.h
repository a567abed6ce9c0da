#pragma once
// The SHA-256 of a stream of bytes, taken chunk by chunk as they arrive.
// OpenSSL's libcrypto takes it at the speed of a fast line; the digest Qt
// brings runs at a fraction of that and would hold a download back.

#include <QByteArray>
#include <QByteArrayView>

struct evp_md_ctx_st;

class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    // Starts over with no bytes.
    void reset();
    void addData(QByteArrayView bytes);
    // The 32 bytes of the digest of everything added since the start; empty
    // when the library failed, which no file can match.
    QByteArray result();

private:
    evp_md_ctx_st* m_context;
    bool m_failed = false;
};
