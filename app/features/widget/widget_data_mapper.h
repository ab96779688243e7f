#pragma once

#include "features/widget/widget_list_item_data.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ContextRepository;
class DeviceSettings;
class FolderRepository;
class ProjectRepository;
class QVContext;
class QVFolder;
class QVProject;
class QVTask;

// Turns stored objects into widget rows: folders and contexts as containers (their count line
// only), tasks and projects as dated rows (dates, state, parent, context chips).
class WidgetDataMapper
{
public:
    struct Services
    {
        std::shared_ptr<ProjectRepository> projects;
        std::shared_ptr<FolderRepository> folders;
        std::shared_ptr<ContextRepository> contexts;
        // The date and time patterns of the dates texts.
        std::shared_ptr<const DeviceSettings> deviceSettings;
        std::function<QDateTime()> now;
        // The count line of a folder, context or project row (by type code and uuid).
        std::function<QCoro::Task<QString>(int objectType, QString uuid)> countTitle;
    };

    explicit WidgetDataMapper(Services services);

    QCoro::Task<WidgetListItemData> mapFolder(QVFolder folder) const;
    QCoro::Task<WidgetListItemData> mapContext(QVContext context) const;
    // `withoutContext`: the context whose list the row is shown in; its chip is left out unless
    // it is one of the colour contexts.
    QCoro::Task<WidgetListItemData> mapTask(QVTask task,
                                            std::optional<QString> withoutContext = std::nullopt) const;
    QCoro::Task<WidgetListItemData> mapProject(QVProject project,
                                               std::optional<QString> withoutContext = std::nullopt) const;

private:
    Services m_services;
};
