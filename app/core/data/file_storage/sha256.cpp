/*
 * Feeds bytes into one OpenSSL digest context that the constructor sets up, add extends and hex
 * closes. A failing OpenSSL call in any of these steps becomes a std::runtime_error.
 */
#include "core/data/file_storage/sha256.h"

#include <QtCore/QByteArray>

#include <openssl/evp.h>
#include <stdexcept>

void Sha256::Free::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256()
    : m_context(EVP_MD_CTX_new())
{
    if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::add(const char *data, qint64 length)
{
    // A length of zero or below adds nothing, so a negative one is not converted into a huge
    // size_t.
    if (length > 0 && EVP_DigestUpdate(m_context.get(), data, size_t(length)) != 1)
        throw std::runtime_error("SHA-256 failed");
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-256 failed");
    // fromRawData only borrows the digest buffer; toHex builds its own array before the buffer
    // leaves scope.
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char *>(digest), int(length)).toHex());
}
