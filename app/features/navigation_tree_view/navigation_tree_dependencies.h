#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/files/files_dependencies.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppBloc;
class FileDropBloc;
class ListOrderSaver;
class ObjectStatusChangeBloc;
class QWidget;
enum class QVFileFolderType;
enum class QVObjectType;
enum class QVSortingListType;

// What the side-bar trees work with; the shell fills it. Empty entries do nothing.
struct NavigationTreeDependencies
{
    ObjectCommandDependencies commands;
    FilesDependencies files;
    Required<ListOrderSaver> orderSaver;
    // Completes (or reopens) a project and plays the completion sound.
    std::function<QCoro::Task<>(QString projectUuid)> toggleCompletion;
    // The app-wide holders, while they live.
    std::function<ObjectStatusChangeBloc *()> statusBloc;
    std::function<FileDropBloc *()> fileDropBloc;
    std::function<AppBloc *()> appBloc;
    // Navigation: push a location (with a unique route id) or replace the current one.
    std::function<void(QString location)> push;
    std::function<void(QString location)> replace;
    // The editors of folders, projects and contexts, and the file-folder dialog.
    std::function<void(QWidget *context, QVObjectType type, QString uuid)> showEditor;
    std::function<void(QWidget *context, QVFileFolderType type, QString uuid)> showFileFolderEditor;
    // Copies an object into the object clipboard; none until the clipboard exists.
    std::function<void(QString uuid, QVObjectType type)> copyToClipboard;
};
