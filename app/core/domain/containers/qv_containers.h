#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <optional>

// Groups of fields that several object kinds share without sharing a base class. Generic code tests
// for a group with `dynamic_cast` on the object and reads or writes the field through it, so an
// operation such as setting the end date is written once for tasks and projects.

// Projects, folders, contexts.
struct QVIconContainer
{
    qint64 iconId = 0;
};

// Tasks, projects, folders.
struct QVShareTypeContainer
{
    QVShareType shareType = QVShareType::personal;
};

// Tasks, projects. Wall-clock date-times.
struct QVDatesContainer
{
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> completionDate;
};

// Tasks, projects. Context uuids in the order in which they were added.
struct QVContextsContainer
{
    QStringList contextUuids;
};

// Tasks, projects. Operations only (active reminders).
struct QVRemindersContainer
{ };

// Tasks. The checklist items of a task are separate objects.
struct QVChecklistsContainer
{ };

// Tasks, projects, folders.
struct QVObjectStatusContainer
{
    QVObjectStatus objectStatus = QVObjectStatus::defaultStatus;
};
