#pragma once

#include <memory>
#include <optional>

enum class SyncErrorType { networkError, internalServerError, invalidTokenError };

// How a synchronisation run failed: the HTTP status of the failed request (none when no answer
// came) and the kind of failure. States compare these records by identity.
struct SyncErrorInfo
{
    std::optional<int> code;
    SyncErrorType type;

    static std::shared_ptr<const SyncErrorInfo> internalServerError();
    static std::shared_ptr<const SyncErrorInfo> invalidTokenError();
    // No answer came (connection, TLS or client failure).
    static std::shared_ptr<const SyncErrorInfo> networkError();
    static std::shared_ptr<const SyncErrorInfo> networkError(std::optional<int> code);
};
