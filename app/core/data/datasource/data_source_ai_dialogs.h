#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

class AiDialogData;

// The data source's operations on stored assistant conversations beside saving them
// (`saveObject`).
class DataSourceAiDialogs
{
public:
    // (internal id, title, change date) of one stored conversation.
    using AiDialogTitle = std::tuple<qint64, QString, QDateTime>;

    virtual ~DataSourceAiDialogs() = default;
    virtual DbExecutor executor() const = 0;

    // Every conversation, the most recently changed first.
    QCoro::Task<QList<AiDialogTitle>> getAiDialogTitles();
    QCoro::Task<std::optional<AiDialogData>> getAiDialogById(qint64 internalId);
    QCoro::Task<> deleteAiDialogById(qint64 internalId);
    QCoro::Task<> deleteAllAiDialogs();
};
