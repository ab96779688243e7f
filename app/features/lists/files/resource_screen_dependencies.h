#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/resource_file_container.h"
#include "features/lists/files/file_folder_dialog_dependencies.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AppBloc;
class CloudActionsBloc;
class PullToRefreshSource;
class QWidget;
class RouteVisibilityService;

// What the attachment screens take from the shell.
struct ResourceScreenDependencies
{
    FileImportDependencies importServices;
    FileFolderDialogDependencies folderDialog;
    // Hands desktop files to the app-wide drop holder: the files, the folder (none: the top level)
    // and the folder's kind.
    std::function<void(QList<PlatformFileData> files, std::optional<QString> fileFolderUuid,
                       QVFileFolderType folderType)>
        dropFiles;
    // The audio-note recorder: the recording, or none when dismissed.
    std::function<QCoro::Task<std::optional<PlatformFileData>>(QWidget *context)> recordAudioNote;
    // The files picker (a seam for tests; `FileSystemActions::pickFiles` when empty).
    std::function<QCoro::Task<QList<PlatformFileData>>(QWidget *context, PickerFileType type)> pickFiles;
    // Navigation to a location in its branch (`ListRowActions::openLocation` when empty).
    std::function<void(QString location)> openLocation;
    // The app-wide state holder for sync and logout events; none in a bare shell.
    std::function<AppBloc *()> appBloc;
    // What a pull on the list asks for and whether a user is signed in; none: no pulling.
    std::function<PullToRefreshSource *()> pullToRefresh;
    // Tells the list whether its page is the one shown; without it the list always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The app-wide cloud file actions; none without a shell.
    std::function<CloudActionsBloc *()> cloudActions;
    // The attachment viewer for a local file of a list.
    std::function<void(QWidget *context, ResourceFileContainer container, ResourceListType listType)>
        openViewer;
};
