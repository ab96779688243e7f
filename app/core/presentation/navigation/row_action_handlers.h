#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/navigation/editor_request.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class ListItemInfo;
class QWidget;
class TaskItemInfo;
struct TaskInfo;

// The screens and dialogs that the rows of one program open, as its features contributed them: the
// task card, the editor of each object kind, the object picker, the file drops into attachments, the
// conversion of a task into a project and the in-app clipboard's copy. The shell carries them in
// the window's widget environment; rows find them there (ListRowActions). An empty handler: the
// row's entry does nothing, or shows disabled.
struct RowActionHandlers
{
    using LocationHandler = std::function<void(const QString &location)>;
    using TaskCardHandler =
        std::function<void(QWidget *context, std::optional<QDateTime> date, QString uuid)>;
    using EditorHandler = std::function<void(QWidget *context, const EditorRequest &request)>;
    using SelectionHandler = std::function<void(QWidget *context, const ObjectSelectionRequest &request)>;
    using FileDropHandler = std::function<void(QVObjectType parentType, QString parentUuid, QStringList files,
                                               std::optional<QVFileFolderType> folderType)>;
    using TaskConverter = std::function<void(QWidget *context, std::shared_ptr<const TaskItemInfo> row)>;
    using TaskCardConverter = std::function<void(QWidget *context, const TaskInfo &task)>;
    using FolderFilesCheck =
        std::function<bool(QString folderUuid, QVFileFolderType type, QStringList fileNames)>;
    // Puts a row's object into the in-app clipboard, with the day the list shows it on.
    using CopyHandler =
        std::function<void(std::shared_ptr<const ListItemInfo> row, std::optional<QDateTime> date)>;

    // Opens a list route in place of the navigation of the row's environment; none: that navigation.
    LocationHandler location;
    TaskCardHandler taskCard;
    // The editor of each object kind (task, project, context, folder).
    std::map<QVObjectType, EditorHandler> editors;
    SelectionHandler selection;
    FileDropHandler fileDrop;
    // Whether files of these names suit an attachment folder; none: no folder takes files.
    FolderFilesCheck folderFiles;
    TaskConverter taskConverter;
    TaskCardConverter taskCardConverter;
    CopyHandler copy;
};
