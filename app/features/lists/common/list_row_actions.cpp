#include "features/lists/common/list_row_actions.h"

#include "core/domain/model/task_info.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

struct Handlers
{
    ListRowActions::LocationHandler location;
    ListRowActions::TaskCardHandler taskCard;
    ListRowActions::EditorHandler editor;
    QHash<int, ListRowActions::EditorHandler> editorOpeners; // by object type
    ListRowActions::SelectionHandler selection;
    ListRowActions::FileDropHandler fileDrop;
    ListRowActions::FolderFilesCheck folderFiles;
    ListRowActions::TaskConverter taskConverter;
    ListRowActions::TaskCardConverter taskCardConverter;
    ListRowActions::CopyHandler copy;
};

Handlers &handlers()
{
    static Handlers instance;
    return instance;
}

} // namespace

void ListRowActions::openLocation(const QWidget *context, const QString &location)
{
    if (handlers().location) {
        handlers().location(location);
        return;
    }
    BuildContextExt::goBranchAndPushUnique(context, location);
}

void ListRowActions::showTaskCard(QWidget *context, std::optional<QDateTime> date, QString uuid)
{
    if (handlers().taskCard)
        handlers().taskCard(context, date, uuid);
}

void ListRowActions::showEditor(QWidget *context, const EditorRequest &request)
{
    if (handlers().editor) {
        handlers().editor(context, request);
        return;
    }
    if (const ListRowActions::EditorHandler opener =
            handlers().editorOpeners.value(static_cast<int>(request.objectType)))
        opener(context, request);
}

void ListRowActions::editRow(QWidget *context, const ListItemInfo &row, const EditorRequest &request)
{
    const auto *status = dynamic_cast<const ObjectStatusContainerItem *>(&row);
    if (status && status->cancelled) {
        if (context)
            AppErrorZone::runDetached(showEditCancelledObjectError(context));
        return;
    }
    showEditor(context, request);
}

void ListRowActions::showObjectSelection(QWidget *context, const ObjectSelectionRequest &request)
{
    if (handlers().selection)
        handlers().selection(context, request);
}

void ListRowActions::dropFiles(QVObjectType parentType, QString parentUuid, QStringList files,
                               std::optional<QVFileFolderType> folderType)
{
    if (handlers().fileDrop)
        handlers().fileDrop(parentType, parentUuid, files, folderType);
}

bool ListRowActions::canFolderTakeFiles(const QString &folderUuid, QVFileFolderType type,
                                        const QStringList &fileNames)
{
    return handlers().folderFiles && handlers().folderFiles(folderUuid, type, fileNames);
}

void ListRowActions::setLocationHandler(LocationHandler handler)
{
    handlers().location = std::move(handler);
}

void ListRowActions::setTaskCardHandler(TaskCardHandler handler)
{
    handlers().taskCard = std::move(handler);
}

void ListRowActions::setEditorHandler(EditorHandler handler)
{
    handlers().editor = std::move(handler);
}

void ListRowActions::setEditorOpener(QVObjectType type, EditorHandler opener)
{
    if (opener)
        handlers().editorOpeners.insert(static_cast<int>(type), std::move(opener));
    else
        handlers().editorOpeners.remove(static_cast<int>(type));
}

void ListRowActions::setSelectionHandler(SelectionHandler handler)
{
    handlers().selection = std::move(handler);
}

void ListRowActions::setFileDropHandler(FileDropHandler handler)
{
    handlers().fileDrop = std::move(handler);
}

void ListRowActions::setFolderFilesCheck(FolderFilesCheck check)
{
    handlers().folderFiles = std::move(check);
}

std::function<void()> ListRowActions::taskConversion(QWidget *context,
                                                     std::shared_ptr<const TaskItemInfo> row)
{
    if (!handlers().taskConverter || !row)
        return {};
    return [owner = QPointer<QWidget>(context), row] {
        if (owner && handlers().taskConverter)
            handlers().taskConverter(owner, shownRow(row));
    };
}

void ListRowActions::setTaskConverter(TaskConverter converter)
{
    handlers().taskConverter = std::move(converter);
}

std::function<void()> ListRowActions::taskCardConversion(QWidget *context, const TaskInfo &task)
{
    if (!handlers().taskCardConverter)
        return {};
    return [owner = QPointer<QWidget>(context), task] {
        if (owner && handlers().taskCardConverter)
            handlers().taskCardConverter(owner, task);
    };
}

void ListRowActions::setTaskCardConverter(TaskCardConverter converter)
{
    handlers().taskCardConverter = std::move(converter);
}

std::function<void()> ListRowActions::copyAction(const ListItemInfo &row, std::optional<QDateTime> date)
{
    if (!handlers().copy)
        return {};
    return [row = row.copyWith(), date] {
        if (handlers().copy)
            handlers().copy(row, date);
    };
}

void ListRowActions::setCopyHandler(CopyHandler handler)
{
    handlers().copy = std::move(handler);
}
