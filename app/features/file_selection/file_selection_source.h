#pragma once

#include "core/presentation/widgets/cloud_transfer_source.h"
#include "features/file_selection/file_selection_state.h"

#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <functional>

// Where the attachment picker reads from: the attachments one task carries of a kind, and the
// stored attachments of a kind that are in the local store, newest first, one section per month.
// Handed in by the shell from the attachment list's use cases.
struct FileSelectionSource
{
    std::function<QCoro::Task<QList<ResourceFileContainer>>(FileSelectionListType, qint64 taskId)> taskFiles;
    std::function<QCoro::Task<ListInfo>(FileSelectionListType)> storedFiles;
    // Calls `reload` after every finished synchronisation for as long as `context` lives.
    std::function<void(QObject *context, std::function<void()> reload)> listenForSyncEnd;
    // Announces the progress of downloads and uploads, which the tiles' badges follow; may be null.
    QPointer<CloudTransferSource> transfers;
};
