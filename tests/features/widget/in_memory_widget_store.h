#pragma once

#include "features/widget/widget_store.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

// The widget store of a mobile build, in memory: what was written and which redraws were asked.
class InMemoryWidgetStore : public WidgetStore
{
public:
    QCoro::Task<std::optional<QString>> value(QString key) override
    {
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> saveText(QString key, QString text) override
    {
        values.insert(key, text);
        written.append(key);
        co_return;
    }
    QCoro::Task<> redraw(QString providerName) override
    {
        redrawn.append(providerName);
        co_return;
    }

    QHash<QString, QString> values;
    QStringList written;
    QStringList redrawn;
};
