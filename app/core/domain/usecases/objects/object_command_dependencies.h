#pragma once

#include "core/common/required.h"
#include "core/domain/analytics/analytics_event.h"

#include <functional>
#include <memory>

class DataChangeNotifier;
class TransactionRunner;

// What the object commands work with: the transactions they write in (and, outside one, the
// repositories they only read through), the hub they announce their committed writes to, and the
// sender of usage events.
struct ObjectCommandDependencies
{
    Required<TransactionRunner> transactions;
    Required<DataChangeNotifier> changes;
    // Starts sending a usage event and returns at once; empty sends nothing.
    std::function<void(AnalyticsEventType)> sendUsageEvent;

    void usageEvent(AnalyticsEventType type) const
    {
        if (sendUsageEvent)
            sendUsageEvent(type);
    }
};
