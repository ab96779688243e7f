#pragma once

#include <QtCore/QString>

#include <memory>

struct evp_md_ctx_st;

// A SHA-256 digest fed in pieces, with the processor's hashing instructions where it has them
// (several times faster than a portable implementation on large files).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, qint64 length);
    // The digest as 64 lower-case hex digits; the object takes no more data afterwards.
    QString hex();

private:
    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};
