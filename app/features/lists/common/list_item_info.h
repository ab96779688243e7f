#pragma once

#include "features/lists/common/dates_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class ListItemInfo;

// Rows are immutable records shared by the lists that show them; a changed row is a new row.
// Rows compare by identity (the pointer), never field by field.
using ListItemRef = std::shared_ptr<const ListItemInfo>;

// The base record of every row of a list.
//
// Builders make a row, fill its fields and hand it out as a `ListItemRef`; from then on nobody
// changes it. Other code asks for the kind of a row with `dynamic_cast` (to a row class or to one
// of the container mixins below).
class ListItemInfo
{
public:
    // Returns the new memo of a copy.
    using MemoGetter = std::function<std::optional<QString>()>;

    virtual ~ListItemInfo();

    QString uuid; // the thing shown: object uuid, attachment uuid or timing uuid
    QString title;
    std::optional<QString> memo;
    std::optional<QString> subtitle; // child-count text of folder, context and project rows
    bool isFavorite = false;
    bool hasMemo = false; // the memo is present and not empty
    std::optional<bool> hasChild; // none where the question does not arise

    // A row of the same class with the memo the getter returns (the memo unchanged without a
    // getter) and every other field unchanged. Rows without a memo ignore the getter.
    virtual ListItemRef copyWith(const MemoGetter &newMemo = {}) const;

protected:
    template<typename Row> static ListItemRef copyRow(const Row &row, const MemoGetter &newMemo)
    {
        auto copy = std::make_shared<Row>(row);
        if (newMemo)
            copy->memo = newMemo();
        return copy;
    }
};

// Row mixins: groups of fields that several row classes carry. Generic code reads them through a
// `dynamic_cast` without knowing the row class.

struct DatesContainerItem
{
    bool completed = false; // the object's state is completed
    std::optional<DatesInfo> datesInfo;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> completionDate;
};

struct ColorContainerItem
{
    std::optional<quint32> borderColor; // ARGB colour of the object's first colour context
};

struct ObjectStatusContainerItem
{
    bool cancelled = false;
    bool archived = false;
};

// The row of a task or of one occurrence of a recurring task.
class TaskItemInfo : public ListItemInfo,
                     public DatesContainerItem,
                     public ColorContainerItem,
                     public ObjectStatusContainerItem
{
public:
    bool isRecurring = false; // the task has a recurrence rule
    bool hasActiveReminders = false;
    bool hasResources = false; // the task has attachments
    int checklistItemCount = 0;
    bool isSkipped = false; // the row is a skipped occurrence
    bool hideParent = false; // the view leaves out the parent chip

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};

class ProjectItemInfo : public ListItemInfo,
                        public DatesContainerItem,
                        public ColorContainerItem,
                        public ObjectStatusContainerItem
{
public:
    int iconId = 0;
    bool hasActiveReminders = false;

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};

class FolderItemInfo : public ListItemInfo, public ObjectStatusContainerItem
{
public:
    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};

class ContextItemInfo : public ListItemInfo
{
public:
    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};
