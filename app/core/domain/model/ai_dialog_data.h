#pragma once

#include "core/domain/model/qv_sync_object.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

// One question to the assistant and its answer.
struct AiResponseData
{
    QString requestString;
    QString responseString;
    QStringList citations;
};

// One stored conversation with the assistant. The title is the question of the first response.
class AiDialogData : public QVSyncObject
{
public:
    struct Changes
    {
        std::optional<QDateTime> changedDate;
        std::optional<qint64> internalId;
        std::optional<QList<AiResponseData>> responses;
    };

    // `responses` must not be empty.
    AiDialogData(QList<AiResponseData> responses, QDateTime creationDate);

    QVObjectType objectType() const override { return QVObjectType::aiDialog; }

    // Keeps uuid, creation date and sync flag; the title follows the (new) first response and
    // `syncFields` becomes empty.
    AiDialogData copyWith(const Changes &changes = {}) const;

    QString title;
    QList<AiResponseData> responses;
    // Creation moment (instant).
    QDateTime creationDate;
};
