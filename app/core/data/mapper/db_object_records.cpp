#include "core/data/mapper/db_object_records.h"

#include "core/data/mapper/row_values.h"
#include "core/data/mapper/statement_row.h"

#include <QtCore/QHash>

using namespace row_values;

namespace {

const QString kProject = QStringLiteral("Project");
const QString kFolder = QStringLiteral("Folder");
const QString kContext = QStringLiteral("Context");
const QString kFileFolder = QStringLiteral("FileFolder");

QString key(const char *name)
{
    return QLatin1String(name);
}

// A large read holds many series with the same few rules; each rule's text is parsed once per
// thread while it stays among the last few hundred seen.
std::optional<Repetition> parsedRepetition(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    thread_local QHash<QString, Repetition> parsed;
    const auto found = parsed.constFind(*text);
    if (found != parsed.cend())
        return *found;
    std::optional<Repetition> repetition = repetitionFromString(text);
    if (parsed.size() >= 256)
        parsed.clear();
    parsed.insert(*text, *repetition);
    return repetition;
}

// One reading of each record for row maps and statement rows alike.
template<typename Row> DbTask taskOf(const Row &row)
{
    DbTask task;
    task.uuid = text(row, "uuid");
    task.title = text(row, "title");
    task.memo = optionalText(row, "memo");
    task.state = integer(row, "state");
    task.type = integer(row, "type");
    task.contexts = optionalText(row, "contexts");
    task.status = integer(row, "status");
    task.repetition = parsedRepetition(optionalText(row, "repetition"));
    task.internalId = optionalInteger(row, "internal_id");
    task.parentId = readParentUuid(row);
    task.creationDate = integer(row, "creation_date");
    task.changedDate = integer(row, "changed_date");
    task.favorite = integer(row, "favorite");
    task.isSynced = integer(row, "is_synced");
    task.syncFields = optionalText(row, "sync_fields");
    task.imageId = integer(row, "image_id");
    task.startDate = optionalInteger(row, "start_date");
    task.endDate = optionalInteger(row, "end_date");
    task.completionDate = optionalInteger(row, "completion_date");
    task.repetitionEndDate = optionalInteger(row, "repetition_end_date");
    return task;
}

template<typename Row> DbProject projectOf(const Row &row)
{
    DbProject project;
    project.uuid = text(row, "uuid");
    project.title = text(row, "title");
    project.memo = optionalText(row, "memo");
    project.state = integer(row, "state");
    project.type = integer(row, "type");
    project.contexts = optionalText(row, "contexts");
    project.status = integer(row, "status");
    project.internalId = optionalInteger(row, "internal_id");
    project.parentId = readParentUuid(row);
    project.creationDate = integer(row, "creation_date");
    project.changedDate = integer(row, "changed_date");
    project.favorite = integer(row, "favorite");
    project.isSynced = integer(row, "is_synced");
    project.syncFields = optionalText(row, "sync_fields");
    project.iconId = integer(row, "icon_id");
    project.startDate = optionalInteger(row, "start_date");
    project.endDate = optionalInteger(row, "end_date");
    project.completionDate = optionalInteger(row, "completion_date");
    return project;
}

} // namespace

DbTask DbTask::fromMap(const RowView &row)
{
    return taskOf(row);
}

DbTask DbTask::fromRow(const StatementRow &row)
{
    return taskOf(row);
}

ColumnMap DbTask::toMap() const
{
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("memo"), orNull(memo) },
             { key("state"), state },
             { key("type"), type },
             { key("contexts"), orNull(contexts) },
             { key("status"), status },
             { key("repetition"), orNull(repetitionToString(repetition)) },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kProject, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("favorite"), favorite },
             { key("is_synced"), isSynced },
             { key("sync_fields"), orNull(syncFields) },
             { key("image_id"), imageId },
             { key("start_date"), orNull(startDate) },
             { key("end_date"), orNull(endDate) },
             { key("completion_date"), orNull(completionDate) },
             { key("repetition_end_date"), orNull(repetitionEndDate) } };
}

DbProject DbProject::fromMap(const RowView &row)
{
    return projectOf(row);
}

DbProject DbProject::fromRow(const StatementRow &row)
{
    return projectOf(row);
}

ColumnMap DbProject::toMap() const
{
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("memo"), orNull(memo) },
             { key("state"), state },
             { key("type"), type },
             { key("contexts"), orNull(contexts) },
             { key("status"), status },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kFolder, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("favorite"), favorite },
             { key("is_synced"), isSynced },
             { key("sync_fields"), orNull(syncFields) },
             { key("icon_id"), iconId },
             { key("start_date"), orNull(startDate) },
             { key("end_date"), orNull(endDate) },
             { key("completion_date"), orNull(completionDate) } };
}

DbFolder DbFolder::fromMap(const RowView &row)
{
    DbFolder folder;
    folder.uuid = text(row, "uuid");
    folder.title = text(row, "title");
    folder.memo = optionalText(row, "memo");
    folder.state = integer(row, "state");
    folder.type = integer(row, "type");
    folder.status = integer(row, "status");
    folder.internalId = optionalInteger(row, "internal_id");
    folder.parentId = readParentUuid(row);
    folder.creationDate = integer(row, "creation_date");
    folder.changedDate = integer(row, "changed_date");
    folder.favorite = integer(row, "favorite");
    folder.isSynced = integer(row, "is_synced");
    folder.syncFields = optionalText(row, "sync_fields");
    folder.iconId = integer(row, "icon_id");
    return folder;
}

ColumnMap DbFolder::toMap() const
{
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("memo"), orNull(memo) },
             { key("state"), state },
             { key("type"), type },
             { key("status"), status },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kFolder, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("favorite"), favorite },
             { key("is_synced"), isSynced },
             { key("sync_fields"), orNull(syncFields) },
             { key("icon_id"), iconId } };
}

DbContext DbContext::fromMap(const RowView &row)
{
    DbContext context;
    context.uuid = text(row, "uuid");
    context.title = text(row, "title");
    context.memo = optionalText(row, "memo");
    context.state = integer(row, "state");
    context.type = integer(row, "type");
    context.internalId = optionalInteger(row, "internal_id");
    context.parentId = readParentUuid(row);
    context.creationDate = integer(row, "creation_date");
    context.changedDate = integer(row, "changed_date");
    context.favorite = integer(row, "favorite");
    context.isSynced = integer(row, "is_synced");
    context.syncFields = optionalText(row, "sync_fields");
    context.iconId = integer(row, "icon_id");
    return context;
}

ColumnMap DbContext::toMap() const
{
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("memo"), orNull(memo) },
             { key("state"), state },
             { key("type"), type },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kContext, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("favorite"), favorite },
             { key("is_synced"), isSynced },
             { key("sync_fields"), orNull(syncFields) },
             { key("icon_id"), iconId } };
}

DbFileFolder DbFileFolder::fromMap(const RowView &row)
{
    DbFileFolder folder;
    folder.uuid = text(row, "uuid");
    folder.title = text(row, "title");
    folder.state = integer(row, "state");
    folder.type = integer(row, "type");
    folder.internalId = optionalInteger(row, "internal_id");
    folder.parentId = readParentUuid(row);
    folder.creationDate = integer(row, "creation_date");
    folder.changedDate = integer(row, "changed_date");
    folder.isSynced = integer(row, "is_synced");
    return folder;
}

ColumnMap DbFileFolder::toMap() const
{
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("state"), state },
             { key("type"), type },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kFileFolder, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("is_synced"), isSynced } };
}
