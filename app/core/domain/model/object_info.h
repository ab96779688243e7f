/*
 * Carries the header fields of one object as plain values, with `hasMemo` worked out once, when
 * the object is constructed.
 */
#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// Header data of one object (inspector, timing views, editor headers).
struct ObjectInfo
{
    // `hasMemo` must stay declared after `memo`: its initialiser reads the member, since `memo_`
    // has already been moved from. An empty memo text gives false, as does none.
    ObjectInfo(QString uuid_, QString title_, std::optional<QString> memo_ = std::nullopt,
               QVObjectType objectType_ = QVObjectType::task,
               std::optional<QDateTime> completionDate_ = std::nullopt,
               std::optional<QString> parentUuid_ = std::nullopt, bool isFavorite_ = false,
               bool isCompleted_ = false)
        : uuid(std::move(uuid_))
        , title(std::move(title_))
        , memo(std::move(memo_))
        , objectType(objectType_)
        , completionDate(std::move(completionDate_))
        , parentUuid(std::move(parentUuid_))
        , isFavorite(isFavorite_)
        , isCompleted(isCompleted_)
        , hasMemo(memo && !memo->isEmpty())
    { }

    QString uuid;
    QString title;
    // Assigning this later does not update `hasMemo`.
    std::optional<QString> memo;
    QVObjectType objectType;
    std::optional<QDateTime> completionDate;
    std::optional<QString> parentUuid;
    bool isFavorite;
    // Taken from the caller, not derived from `completionDate`.
    bool isCompleted;
    // The memo is present and not empty.
    bool hasMemo;
};
