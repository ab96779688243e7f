/*
 * Answers progress queries from fields a test fills in; changing them notifies nobody until
 * announce() emits the signal.
 */
#pragma once

#include "core/presentation/widgets/cloud_transfer_source.h"

#include <QtCore/QHash>

// Transfers under way, set by the test.
class FakeCloudTransfers : public CloudTransferSource
{
public:
    QHash<QString, double> downloads;
    std::optional<std::pair<QString, double>> upload;

    std::optional<double> downloadProgress(const QString &name) const override
    {
        // A missing name means no transfer, unlike an entry of 0.0.
        if (!downloads.contains(name))
            return std::nullopt;
        return downloads.value(name);
    }
    std::optional<std::pair<QString, double>> uploadProgress() const override { return upload; }

    void announce() { Q_EMIT changed(); }
};
