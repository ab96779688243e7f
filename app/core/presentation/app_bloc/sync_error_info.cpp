/*
 * Supplies shared, read-only failure records. The fixed kinds are built on first use and then
 * handed out as the same pointer, so repeated failures of one kind compare equal by identity.
 */
#include "core/presentation/app_bloc/sync_error_info.h"

std::shared_ptr<const SyncErrorInfo> SyncErrorInfo::internalServerError()
{
    static const auto error =
        std::make_shared<const SyncErrorInfo>(SyncErrorInfo { 500, SyncErrorType::internalServerError });
    return error;
}

std::shared_ptr<const SyncErrorInfo> SyncErrorInfo::invalidTokenError()
{
    static const auto error =
        std::make_shared<const SyncErrorInfo>(SyncErrorInfo { 401, SyncErrorType::invalidTokenError });
    return error;
}

std::shared_ptr<const SyncErrorInfo> SyncErrorInfo::networkError()
{
    static const auto error =
        std::make_shared<const SyncErrorInfo>(SyncErrorInfo { std::nullopt, SyncErrorType::networkError });
    return error;
}

std::shared_ptr<const SyncErrorInfo> SyncErrorInfo::networkError(std::optional<int> code)
{
    // Without a code this is the shared record. Two calls with 503 give two separate records, so
    // states holding them differ.
    if (!code)
        return networkError();
    return std::make_shared<const SyncErrorInfo>(SyncErrorInfo { code, SyncErrorType::networkError });
}
