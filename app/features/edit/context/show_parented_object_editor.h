#pragma once

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/edit/context/object_editor_dependencies.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What opening the editor of a context or a folder asks for.
template<typename Object> struct ParentedEditorRequest
{
    std::optional<QString> editUuid; // none: a new object
    std::optional<QString> parentUuid; // the parent shown at first (instead of the stored one)
    bool isFavorite = false; // a new object starts as a favourite
    std::function<void(const Object &)> onSaved;
    bool showMemo = false;
    bool showOnTopOfPreviousDialog = false; // otherwise the open dialog is closed first
    // Reads a stored object of the kind; none when the uuid finds nothing.
    std::function<QCoro::Task<std::optional<Object>>(Repositories &, QString)> read;
};

// Opens `Screen`, the editor of an object with a parent of its own kind, over `context`'s window
// with what it needs read first. A uuid that finds nothing opens the editor for a new object; a
// parent that finds nothing means no parent. Completes once the editor is shown; the saved object
// reaches the caller through `onSaved` only.
template<typename Object, typename Screen>
QCoro::Task<> showParentedObjectEditor(QWidget *context, ObjectEditorDependencies services,
                                       ParentedEditorRequest<Object> request)
{
    QPointer<QWidget> anchor(context);
    const std::shared_ptr<TransactionRunner> transactions = services.commands.transactions;
    Repositories &repositories = transactions->repositories();
    std::optional<Object> edited;
    if (request.editUuid)
        edited = co_await request.read(repositories, *request.editUuid);
    std::optional<QString> parentUuid = request.parentUuid;
    if (!parentUuid && edited)
        parentUuid = edited->parentUuid;
    std::optional<Object> parent;
    if (parentUuid && !parentUuid->isEmpty())
        parent = co_await request.read(repositories, *parentUuid);
    FoldHelper().setNeedsRestartApp(false);
    if (!anchor)
        co_return;

    ModalSheetOptions sheet;
    sheet.desktopDialogHeight = 560;
    sheet.desktopDialogWidth = 720;
    sheet.showOnTopOfPreviousDialog = request.showOnTopOfPreviousDialog;
    const bool isFavorite = request.isFavorite;
    const bool showMemo = request.showMemo;
    auto onSaved = std::move(request.onSaved);
    // The dialog's own future ends when it closes; the caller only waits until it is shown.
    AppErrorZone::runDetached(
        [](QCoro::Task<QVariant> shown)
            -> QCoro::Task<> { co_await std::move(shown); }(showPlatformModalBottomSheet(
                anchor,
                [services, edited, parent, isFavorite, onSaved, showMemo](QWidget *) -> QWidget * {
                    return new Screen(services, edited, parent, isFavorite, onSaved, showMemo);
                },
                sheet)));
}
