#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

class AiDialogData;
class QVBaseObject;

// The stored conversations with the assistant. Nothing here announces a change.
class AiDialogRepository
{
public:
    // (internal id, title, change date) of one conversation.
    using AiDialogTitle = std::tuple<qint64, QString, QDateTime>;

    virtual ~AiDialogRepository() = default;

    // Every conversation, the most recently changed first.
    virtual QCoro::Task<QList<AiDialogTitle>> getAiDialogTitles() = 0;
    virtual QCoro::Task<std::optional<AiDialogData>> getAiDialogById(qint64 internalId) = 0;
    virtual QCoro::Task<> deleteAiDialogById(qint64 internalId) = 0;
    virtual QCoro::Task<> deleteAllAiDialogs() = 0;
    // Stores a conversation as it is; anything else fails with a not-implemented error and writes
    // nothing.
    virtual QCoro::Task<qint64> saveObject(const QVBaseObject &object) = 0;
};
