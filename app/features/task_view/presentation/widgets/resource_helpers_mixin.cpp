/*
 * Builds the context menu of one attachment and carries out its entries. Detach and delete pass
 * through a confirmation dialog and reach the bloc as an event only from the dialog's callback.
 * Saving runs as a coroutine that goes straight to the save dialog or starts a download and goes
 * on from its callback. Since the actions can run long after the menu was built, they hold guarded
 * pointers to the bloc and the widget and share ownership of the services.
 */
#include "features/task_view/presentation/widgets/resource_helpers_mixin.h"

#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"

#include <QtGui/QIcon>

ResourceHelpersMixin::ResourceHelpersMixin(TaskViewBloc *bloc,
                                           std::shared_ptr<const TaskViewScreenDependencies> services)
    : m_bloc(bloc)
    , m_services(std::move(services))
{ }

// Each separator becomes one underscore, so "a/b\c.txt" gives "a_b_c.txt"; a separator left in
// would read as a folder in the suggested path.
QString ResourceHelpersMixin::suggestedName(const QString &shownName)
{
    QString name = shownName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

QList<PopupMenuItemData> ResourceHelpersMixin::contextMenu(QWidget *context,
                                                           const ResourceFileContainer &rfContainer) const
{
    // The widget may be destroyed while the menu is open; the guarded pointer then turns null and
    // the actions can tell.
    QPointer<QWidget> target(context);
    // The original name wins when there is one; saveAs makes the same choice for its storage
    // lookup and its download.
    const QString storedName = rfContainer.fileData.originalFileName.value_or(rfContainer.fileData.fileName);
    QList<PopupMenuItemData> entries;
    entries.append(PopupMenuItemData(QIcon::fromTheme(QStringLiteral("emblem-shared")),
                                     translate(QStringLiteral("share_link")),
                                     [services = m_services, storedName] {
                                         // The callback is optional: when it is not set, the entry
                                         // does nothing.
                                         if (services->requestPublicFileUrl)
                                             services->requestPublicFileUrl(storedName);
                                     }));
    // The target goes on unchecked, because saveStep tests it later, after a possible download.
    entries.append(PopupMenuItemData(
        QIcon::fromTheme(QStringLiteral("document-save-as")), translate(QStringLiteral("save_as")),
        [bloc = m_bloc, services = m_services, target, rfContainer] {
            AppErrorZone::runDetached(saveAs(bloc, services, target, rfContainer));
        }));
    // The lambda keeps a copy of the helper instead of `this`, so the entry works even if the
    // helper that built the menu is gone.
    entries.append(PopupMenuItemData(QIcon::fromTheme(QStringLiteral("window-close")),
                                     translate(QStringLiteral("detach_from_task")),
                                     [self = *this, target, rfContainer] {
                                         // An attachment without a resource has nothing to detach,
                                         // so the tap has no effect.
                                         if (target && rfContainer.resource)
                                             self.detachResource(target, *rfContainer.resource);
                                     }));
    entries.append(PopupMenuItemData(QIcon::fromTheme(QStringLiteral("edit-delete")),
                                     translate(QStringLiteral("delete_file_title")),
                                     [self = *this, target, rfContainer] {
                                         if (target)
                                             self.deleteResource(target, rfContainer);
                                     }));
    return entries;
}

void ResourceHelpersMixin::detachResource(QWidget *context, const QVResource &resource) const
{
    // A local guarded copy lets the callback do without `this` and notice a bloc destroyed while
    // the dialog was open.
    QPointer<TaskViewBloc> bloc = m_bloc;
    AppErrorZone::runDetached(showConfirmationDialog(
        context, translate(QStringLiteral("unlink_file_confirmation")),
        [bloc, resource] {
            if (bloc)
                bloc->add(TaskViewDetachResourceEvent { resource });
        },
        translate(QStringLiteral("delete_file_title")), translate(QStringLiteral("yes")),
        translate(QStringLiteral("cancel_title"))));
}

// Unlike detaching, this sends the whole container and does not need its resource to be set.
void ResourceHelpersMixin::deleteResource(QWidget *context, const ResourceFileContainer &rfContainer) const
{
    QPointer<TaskViewBloc> bloc = m_bloc;
    AppErrorZone::runDetached(showConfirmationDialog(
        context, translate(QStringLiteral("delete_file_confirmation")),
        [bloc, rfContainer] {
            if (bloc)
                bloc->add(TaskViewDeleteResourceEvent { rfContainer });
        },
        translate(QStringLiteral("delete_file_title")), translate(QStringLiteral("yes")),
        translate(QStringLiteral("cancel_title"))));
}

// The parameters are taken by value because the coroutine is run detached: references could dangle
// after the first suspension.
QCoro::Task<> ResourceHelpersMixin::saveAs(QPointer<TaskViewBloc> bloc,
                                           std::shared_ptr<const TaskViewScreenDependencies> services,
                                           QPointer<QWidget> context, ResourceFileContainer rfContainer)
{
    const QString storedName = rfContainer.fileData.originalFileName.value_or(rfContainer.fileData.fileName);
    const bool present = co_await services->data.storage->fileExists(storedName);
    if (present || !services->downloadFile) {
        co_await saveStep(bloc, services, context, rfContainer);
        co_return;
    }
    // This coroutine ends once the download is started; the callback runs the save step as a new
    // detached task.
    services->downloadFile(storedName, [bloc, services, context, rfContainer] {
        AppErrorZone::runDetached(saveStep(bloc, services, context, rfContainer));
    });
}

QCoro::Task<> ResourceHelpersMixin::saveStep(QPointer<TaskViewBloc> bloc,
                                             std::shared_ptr<const TaskViewScreenDependencies> services,
                                             QPointer<QWidget> context, ResourceFileContainer rfContainer)
{
    // Time may have passed in the lookup or the download, so the widget is tested only now, just
    // before the dialog needs it.
    if (!context || !services->saveAsDialog)
        co_return;
    const QString shown = rfContainer.fileData.displayFileName.value_or(rfContainer.fileData.fileName);
    const std::optional<QString> path = co_await services->saveAsDialog(context, suggestedName(shown));
    // Without a path nothing is saved, and the bloc is tested again because it may have gone while
    // the dialog was open.
    if (!path || !bloc)
        co_return;
    bloc->add(TaskViewSaveFileEvent {
        shown, rfContainer.fileData.originalFileName.value_or(rfContainer.fileData.fileName), *path });
}
