#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

// One checklist item as the rows under a task and the checklist editors handle it. Items are
// values: an edit makes a copy.
class ChecklistItemData
{
public:
    ChecklistItemData() = default;
    // `objectUuid` none gives the item a new version-4 uuid.
    ChecklistItemData(QString parentUuid_, QString title_, bool completed_ = false,
                      std::optional<qint64> internalId_ = std::nullopt,
                      std::optional<QString> objectUuid = std::nullopt);

    // The same item with another title.
    ChecklistItemData copyWith(const QString &newTitle) const;

    std::optional<qint64> internalId;
    QString uuid;
    QString title;
    QString parentUuid; // the task; empty for an item typed in an editor
    bool completed = false;

    bool operator==(const ChecklistItemData &other) const = default;
};
