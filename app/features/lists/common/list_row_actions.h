#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

class ListItemInfo;
class QWidget;
class TaskItemInfo;
struct TaskInfo;

// A file handed to a new task from outside (a link): a local file and the kind of attachment.
enum class SharedAttachmentType { image, video, audio, file };

struct SharedAttachment
{
    QString path;
    SharedAttachmentType type = SharedAttachmentType::file;
    friend bool operator==(const SharedAttachment &, const SharedAttachment &) = default;
};

// What the editor of an object is opened with: from a row (an existing object, `uuid` set), or
// from a creation menu or a link (a new object, `uuid` empty, with the values it starts with; a
// value left empty keeps the editor's default).
struct EditorRequest
{
    QVObjectType objectType = QVObjectType::task; // task, project, context or folder
    QString uuid;
    bool showMemo = false;
    bool showResources = false;
    std::optional<QDateTime> endDate; // tasks: the row's end date; new tasks and projects: theirs
    std::optional<QDateTime> selectedDate; // tasks: the occurrence shown by the row

    // New objects only.
    std::optional<QString> projectUuid; // task
    std::optional<QString> contextUuid; // task, project
    std::optional<QString> folderUuid; // project
    std::optional<QString> parentFolderUuid; // folder
    std::optional<QString> parentContextUuid; // context
    bool isFavorite = false;
    std::optional<QString> title; // task
    std::optional<QString> memo; // task
    QList<SharedAttachment> attachments; // task

    friend bool operator==(const EditorRequest &, const EditorRequest &) = default;
};

// The object picker popup that changes an object's parent or contexts directly.
struct ObjectSelectionRequest
{
    QVObjectType selectionType = QVObjectType::context; // what is picked: folder, project or context
    QVObjectType objectType = QVObjectType::task; // the object that is changed
    QString uuid;
    std::optional<QString> preselectedUuid;
};

// The screens and dialogs that rows open: the navigation to a list route, the task card, the
// editors and the object picker. Each can be replaced (by the screens that provide them, and by
// tests); the task card, the editors, the picker and the file drops do nothing until the shell
// sets them.
class ListRowActions
{
public:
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
    static void dropFiles(QVObjectType parentType, QString parentUuid, QStringList files,
                          std::optional<QVFileFolderType> folderType = std::nullopt);
    // Whether files of these names suit an attachment folder; none do until a check is set.
    static bool canFolderTakeFiles(const QString &folderUuid, QVFileFolderType type,
                                   const QStringList &fileNames);

    // The "convert_to_project" action of a task row: none (the entry stays disabled) until the
    // project editor has set its converter.
    static std::function<void()> taskConversion(QWidget *context, std::shared_ptr<const TaskItemInfo> row);
    // The same action on the task card, which hands over the whole task (its contexts included).
    static std::function<void()> taskCardConversion(QWidget *context, const TaskInfo &task);
    // What a row menu's copy entry does: nothing (the entry shows disabled) while no clipboard has
    // set a copy handler.
    static std::function<void()> copyAction(const ListItemInfo &row,
                                            std::optional<QDateTime> date = std::nullopt);

    // Empty handlers restore the defaults.
    static void setLocationHandler(LocationHandler handler);
    static void setTaskCardHandler(TaskCardHandler handler);
    static void setEditorHandler(EditorHandler handler);
    // The editor of one object type, used while no editor handler replaces them all; the editors
    // register themselves per type (empty removes the type's opener).
    static void setEditorOpener(QVObjectType type, EditorHandler opener);
    static void setSelectionHandler(SelectionHandler handler);
    static void setFileDropHandler(FileDropHandler handler);
    static void setFolderFilesCheck(FolderFilesCheck check);
    static void setTaskConverter(TaskConverter converter);
    static void setTaskCardConverter(TaskCardConverter converter);
    static void setCopyHandler(CopyHandler handler);

private:
    ListRowActions() = delete;
};
