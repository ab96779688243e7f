/*
 * Keeps credentials in a shared hash that lasts no longer than the process.
 */
#include "core/data/settings/in_memory_secure_storage.h"

namespace {
std::shared_ptr<InMemorySecureStorage::Entries> processEntries()
{
    // Created on first use and then shared, so a value written through one default-constructed
    // instance is visible to the next.
    static const auto entries = std::make_shared<InMemorySecureStorage::Entries>();
    return entries;
}
} // namespace

InMemorySecureStorage::InMemorySecureStorage()
    : m_entries(processEntries())
{ }

InMemorySecureStorage::InMemorySecureStorage(std::shared_ptr<Entries> entries)
    : m_entries(std::move(entries))
{ }

QCoro::Task<std::optional<QString>> InMemorySecureStorage::read(QString key)
{
    const auto found = m_entries->constFind(key);
    if (found == m_entries->constEnd())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<> InMemorySecureStorage::write(QString key, std::optional<QString> value)
{
    // No value means removal; an empty string is still stored as an entry.
    if (value)
        m_entries->insert(key, *value);
    else
        m_entries->remove(key);
    co_return;
}
