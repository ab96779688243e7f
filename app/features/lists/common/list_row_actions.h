#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/navigation/editor_request.h"
#include "core/presentation/navigation/row_action_handlers.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

class ListItemInfo;
class QWidget;
class TaskItemInfo;
struct TaskInfo;

// The screens and dialogs that rows open: the navigation to a list route, the task card, the
// editors and the object picker. Each goes through the handlers that the environment of `context`
// carries (RowActionHandlers, which the program's features contributed); a widget outside such an
// environment opens nothing but routes.
class ListRowActions
{
public:
    using LocationHandler = RowActionHandlers::LocationHandler;
    using TaskCardHandler = RowActionHandlers::TaskCardHandler;
    using EditorHandler = RowActionHandlers::EditorHandler;
    using SelectionHandler = RowActionHandlers::SelectionHandler;
    using FileDropHandler = RowActionHandlers::FileDropHandler;
    using TaskConverter = RowActionHandlers::TaskConverter;
    using TaskCardConverter = RowActionHandlers::TaskCardConverter;
    using FolderFilesCheck = RowActionHandlers::FolderFilesCheck;
    using CopyHandler = RowActionHandlers::CopyHandler;

    // Switches to the branch of `location` and pushes it with a unique route id, through the
    // navigation of `context`'s environment (nothing opens without one).
    static void openLocation(const QWidget *context, const QString &location);
    static void showTaskCard(QWidget *context, std::optional<QDateTime> date, QString uuid);
    static void showEditor(QWidget *context, const EditorRequest &request);
    // The editor of a row's object, as every list's edit entry opens it: a cancelled object is not
    // edited, the error dialog says why.
    static void editRow(QWidget *context, const ListItemInfo &row, const EditorRequest &request);
    static void showObjectSelection(QWidget *context, const ObjectSelectionRequest &request);
    // Stores dropped files as attachments of an object, or in an attachment folder of a type.
    static void dropFiles(const QWidget *context, QVObjectType parentType, QString parentUuid,
                          QStringList files, std::optional<QVFileFolderType> folderType = std::nullopt);
    // Whether files of these names suit an attachment folder; none do without a check.
    static bool canFolderTakeFiles(const QWidget *context, const QString &folderUuid, QVFileFolderType type,
                                   const QStringList &fileNames);

    // The "convert_to_project" action of a task row: none (the entry stays disabled) without the
    // project editor's converter.
    static std::function<void()> taskConversion(QWidget *context, std::shared_ptr<const TaskItemInfo> row);
    // The same action on the task card, which hands over the whole task (its contexts included).
    static std::function<void()> taskCardConversion(QWidget *context, const TaskInfo &task);
    // What a row menu's copy entry does: nothing (the entry shows disabled) without a clipboard.
    static std::function<void()> copyAction(const QWidget *context, const ListItemInfo &row,
                                            std::optional<QDateTime> date = std::nullopt);

    // The handlers `context`'s environment carries; none outside one.
    static std::shared_ptr<const RowActionHandlers> handlersOf(const QWidget *context);

private:
    ListRowActions() = delete;
};
