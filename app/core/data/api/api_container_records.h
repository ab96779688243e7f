#pragma once

#include "core/data/api/ordered_json.h"
#include "core/domain/model/qv_sync_object.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

// The wire records of the four container kinds: task, project, folder and context. Keys are written
// in the documented order, every key present (null for an absent optional value) unless the
// changed-field set is not empty: then only the keys it names are written. The set is never written
// and reads as empty. Enumerations are their integer codes, dates ISO texts; the wire mappers turn
// them into domain values. Reading takes the default for a missing or null key and fails with
// WireFormatException for a value of another JSON type. Equality leaves the changed-field set out.

class ApiTask
{
public:
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    QJsonArray contexts; // [{"uuid": …}, …]
    qint64 status = 0;
    std::optional<Repetition> repetition;
    std::optional<QString> parent;
    QString creationDate;
    QString changedDate;
    bool favorite = false;
    qint64 imageId = 0;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> completionDate;
    SyncFields syncFields;

    static ApiTask fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiTask &other) const;
};

class ApiProject
{
public:
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0;
    QJsonArray contexts;
    qint64 status = 0;
    std::optional<QString> parent;
    QString creationDate;
    QString changedDate;
    bool favorite = false;
    qint64 iconId = 0;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> completionDate;
    SyncFields syncFields;

    static ApiProject fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiProject &other) const;
};

class ApiFolder
{
public:
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0; // share type
    qint64 status = 0;
    std::optional<QString> parent;
    QString creationDate;
    QString changedDate;
    bool favorite = false;
    qint64 iconId = 0;
    SyncFields syncFields;

    static ApiFolder fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiFolder &other) const;
};

class ApiContext
{
public:
    QString uuid;
    QString title;
    std::optional<QString> memo;
    qint64 state = 0;
    qint64 type = 0; // context type
    std::optional<QString> parent;
    QString creationDate;
    QString changedDate;
    bool favorite = false;
    qint64 iconId = 0;
    SyncFields syncFields;

    static ApiContext fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiContext &other) const;
};
