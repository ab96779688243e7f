#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

// One checklist item as the rows under a task show it.
class ChecklistItemData
{
public:
    std::optional<qint64> internalId;
    QString uuid;
    QString title;
    QString parentUuid; // the task
    bool completed = false;

    bool operator==(const ChecklistItemData &other) const = default;
};
