#pragma once

#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <QtCore/QPointer>

class TaskViewBloc;
class QWidget;

// What the card's attachment sections do with one attachment: its context menu (share a link,
// save a copy, detach, delete) and the confirmations in front of detach and delete.
class ResourceHelpersMixin
{
public:
    ResourceHelpersMixin(TaskViewBloc *bloc, std::shared_ptr<const TaskViewScreenDependencies> services);

    QList<PopupMenuItemData> contextMenu(QWidget *context, const ResourceFileContainer &rfContainer) const;
    void detachResource(QWidget *context, const QVResource &resource) const;
    void deleteResource(QWidget *context, const ResourceFileContainer &rfContainer) const;
    // Saves a copy: downloads the stored file first when the store lacks it, then asks where.
    static QCoro::Task<> saveAs(QPointer<TaskViewBloc> bloc,
                                std::shared_ptr<const TaskViewScreenDependencies> services,
                                QPointer<QWidget> context, ResourceFileContainer rfContainer);
    // The name the save dialog suggests: the shown name without path separators.
    static QString suggestedName(const QString &shownName);

private:
    static QCoro::Task<> saveStep(QPointer<TaskViewBloc> bloc,
                                  std::shared_ptr<const TaskViewScreenDependencies> services,
                                  QPointer<QWidget> context, ResourceFileContainer rfContainer);

    QPointer<TaskViewBloc> m_bloc;
    std::shared_ptr<const TaskViewScreenDependencies> m_services;
};
