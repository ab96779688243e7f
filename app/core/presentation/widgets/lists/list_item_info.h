#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/dates_info.h"
#include "core/presentation/widgets/lists/linked_object_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class ChecklistItemData;
class ListItemInfo;
struct RepetitionInfo;
struct ResourceFileContainer;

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

struct ContextContainerItem
{
    QList<LinkedObjectInfo> contextInfoList; // the context chips
};

struct ColorContainerItem
{
    std::optional<quint32> borderColor; // ARGB colour of the object's first colour context
};

// The checklist items shown under a row. The records are shared, never changed.
struct ChecklistContainerItem
{
    QList<std::shared_ptr<const ChecklistItemData>> checklistInfoList;
};

struct ObjectStatusContainerItem
{
    bool cancelled = false;
    bool archived = false;
};

// The attachment of a row: the record, its file data and whether the file is stored locally.
struct ResourceContainerItem
{
    std::shared_ptr<const ResourceFileContainer> data;
};

// The row of a task or of one occurrence of a recurring task. Its start date is carried only in
// `datesInfo`.
class TaskItemInfo : public ListItemInfo,
                     public DatesContainerItem,
                     public ContextContainerItem,
                     public ColorContainerItem,
                     public ChecklistContainerItem,
                     public ObjectStatusContainerItem
{
public:
    bool isRecurring = false; // the task has a recurrence rule
    bool hasActiveReminders = false;
    bool hasResources = false; // the task has attachments
    int checklistItemCount = 0;
    std::shared_ptr<const RepetitionInfo> repetitionInfo;
    std::optional<LinkedObjectInfo> projectInfo; // the parent project
    bool isSkipped = false; // the row is a skipped occurrence
    bool hideParent = false; // the view leaves out the parent chip

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};

class ProjectItemInfo : public ListItemInfo,
                        public DatesContainerItem,
                        public ContextContainerItem,
                        public ColorContainerItem,
                        public ObjectStatusContainerItem
{
public:
    int iconId = 0;
    bool hasActiveReminders = false;
    std::optional<LinkedObjectInfo> folderInfo; // the parent folder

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

// Attachment rows have no memo: their copies equal them field by field.
class FileItemInfo : public ListItemInfo, public ResourceContainerItem
{
public:
    ListItemRef copyWith(const MemoGetter & = {}) const override { return copyRow(*this, {}); }
};

class AudioItemInfo : public ListItemInfo, public ResourceContainerItem
{
public:
    ListItemRef copyWith(const MemoGetter & = {}) const override { return copyRow(*this, {}); }
};

class ImageItemInfo : public ListItemInfo, public ResourceContainerItem
{
public:
    QString sectionId; // the grid section (a month title) the image is shown in

    ListItemRef copyWith(const MemoGetter & = {}) const override { return copyRow(*this, {}); }
};

class FileFolderItemInfo : public ListItemInfo
{
public:
    QVFileFolderType type = QVFileFolderType::file;

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};

// The row of one timing: `title` is its start time, `subtitle` its duration.
class TimingItemInfo : public ListItemInfo
{
public:
    std::optional<qint64> timingId; // the timing's internal id
    QString startTimeTitle;
    QString stopTimeTitle; // the stop time, or "now" while running
    QDateTime startDate;
    std::optional<QDateTime> stopDate;
    QVObjectType parentType = QVObjectType::task; // kind of the timed object
    QString parentUuid;
    ListItemRef parentItem; // the row of the timed object, when known

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override { return copyRow(*this, newMemo); }
};
