#include "features/edit/context/show_context_dialog.h"

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/edit/context/edit_context_screen.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

constexpr int dialogHeight = 560;
constexpr int dialogWidth = 720;

} // namespace

QCoro::Task<> showContextDialog(QWidget *context, ObjectEditorServices services,
                                ShowContextDialogOptions options)
{
    QPointer<QWidget> anchor(context);
    const std::shared_ptr<TransactionRunner> transactions = services.commands.transactions;
    ContextRepository &contexts = transactions->repositories().contexts();
    std::optional<QVContext> edited;
    if (options.editContextUuid)
        edited = co_await contexts.getContext(*options.editContextUuid);
    std::optional<QString> parentUuid = options.parentContextUuid;
    if (!parentUuid && edited)
        parentUuid = edited->parentUuid;
    std::optional<QVContext> parent;
    if (parentUuid && !parentUuid->isEmpty())
        parent = co_await contexts.getContext(*parentUuid);
    FoldHelper().setNeedsRestartApp(false);
    if (!anchor)
        co_return;

    ModalSheetOptions sheet;
    sheet.desktopDialogHeight = dialogHeight;
    sheet.desktopDialogWidth = dialogWidth;
    sheet.showOnTopOfPreviousDialog = options.showOnTopOfPreviousDialog;
    const bool isFavorite = options.isFavorite;
    const bool showMemo = options.showMemo;
    auto onSaved = std::move(options.onSaved);
    // The dialog's own future ends when it closes; the caller only waits until it is shown.
    AppErrorZone::runDetached(
        [](QCoro::Task<QVariant> shown)
            -> QCoro::Task<> { co_await std::move(shown); }(showPlatformModalBottomSheet(
                anchor,
                [services, edited, parent, isFavorite, onSaved, showMemo](QWidget *) -> QWidget * {
                    return new EditContextScreen(services, edited, parent, isFavorite, onSaved, showMemo);
                },
                sheet)));
}
