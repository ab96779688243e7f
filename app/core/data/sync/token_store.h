#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The platform's secure credential store, as the sync configuration uses it.
class TokenStore
{
public:
    virtual ~TokenStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Writing none removes the entry.
    virtual QCoro::Task<> write(QString key, std::optional<QString> value) = 0;
};
