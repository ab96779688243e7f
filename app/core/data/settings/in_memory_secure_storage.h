#pragma once

#include "core/data/settings/qv_secure_storage.h"

#include <QtCore/QHash>

#include <memory>

// A credential store in memory, for the "test" environment. Instances made with the default
// constructor share one process-wide set of entries, as instances of the real store share the
// system's; tests that want a store of their own pass their own entries.
class InMemorySecureStorage : public QvSecureStorage
{
public:
    using Entries = QHash<QString, QString>;

    InMemorySecureStorage();
    explicit InMemorySecureStorage(std::shared_ptr<Entries> entries);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, std::optional<QString> value) override;

private:
    std::shared_ptr<Entries> m_entries;
};
