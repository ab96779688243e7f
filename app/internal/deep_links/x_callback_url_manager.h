#pragma once

#include "core/presentation/deep_links/x_callback_url.h"
#include "core/presentation/navigation/editor_request.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Acts on the links other programs send (quorvel://command?…): opens a list, an object's page or a
// task's card, completes a task, or prepares a new task, with files when the link names some. Every
// link is checked first (XCallbackUrl); a refused one changes nothing and is logged without its
// values. Actions that need a screen wait for the main navigator (at most `waitSteps` waits of
// `waitStepMs`), so a link that starts the application still arrives. Nothing a link carries is run
// or handed to the system: files are only read, after the user chose what to do with them.
class XCallbackUrlManager : public QObject
{
    Q_OBJECT

public:
    // What the user chose for the files of a new-task link.
    enum class FilesChoice { storeOnly, createTask, cancel };

    struct Dependencies
    {
        std::function<bool()> navigatorReady;
        // Shows a list location in its branch.
        std::function<void(QString location)> go;
        // Opens an object's page in its branch with a fresh route id.
        std::function<void(QString location)> openObject;
        std::function<void(QString taskUuid)> showTaskCard;
        // Whether the object that an open command ("open_task", "open_project", ...) names is stored.
        std::function<QCoro::Task<bool>(QString command, QString uuid)> objectExists;
        // Tells the user that what a link opens is not stored.
        std::function<void()> tellNotFound;
        // Completes the task, or reopens it when it is completed; nothing when it does not exist.
        std::function<QCoro::Task<>(QString taskUuid)> toggleTaskCompletion;
        std::function<void(EditorRequest request)> openTaskEditor;
        // `canStore`: whether storing without a task is offered.
        std::function<QCoro::Task<FilesChoice>(QStringList fileNames, bool canStore)> askForFiles;
        // Imports files as attachments without a task; empty while the application cannot.
        std::function<QCoro::Task<>(QList<SharedAttachment> files)> storeFiles;
        std::function<QCoro::Task<QDateTime>()> defaultEndTime;
        std::function<QDateTime()> now;
        std::function<QCoro::Task<std::optional<QString>>(QUrl)> pageTitle;
        // Completes with whether an editor whose memo is `memo` is on screen (it waits a little).
        std::function<QCoro::Task<bool>(QString memo)> memoEditorShown;
        // Puts `memo` in place of `previous` in the open editor whose memo is still `previous`.
        std::function<void(QString previous, QString memo)> replaceMemo;
        std::function<QCoro::Task<>()> updateWidgets;
        int waitStepMs = 50;
        int waitSteps = 20;
    };

    explicit XCallbackUrlManager(Dependencies services, QObject *parent = nullptr);

    // Handles one link; a link that fails its handler throws (the caller reports it).
    QCoro::Task<> handleAppUri(QString link);
    // Starts handling a link; failures go to the error zone.
    void handleDetached(const QString &link);

    // A title from outside as plain text: control characters and the marks that reorder text
    // (embeddings, overrides, isolates) taken out, so that nothing shown differs from what is stored.
    static QString plainTitle(const QString &title);

    // The files of an "attachments" parameter: a JSON object whose "attachments" list holds
    // {"path": file URI, "type": 0 image, 1 video, 2 audio, 3 file}. Only URIs of existing regular
    // files pass; anything else throws.
    static QList<SharedAttachment> readAttachments(const QString &json);

private:
    // Waits for the main navigator and runs `action`; false when it never appeared.
    QCoro::Task<bool> whenNavigatorReady();
    QCoro::Task<> addTask(XCallbackUrl url);
    // The page title of the memo's web address leads the memo of the editor opened for it: asked
    // for only once the editor is on screen, and given only while the memo is as the link made it.
    QCoro::Task<> leadWithPageTitle(std::optional<QString> memo);

    Dependencies m_services;
};
