#pragma once

#include "features/inspector_view/domain/model/inspector_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppSettings;
class ContextRepository;
class DeviceSettings;
class ProjectRepository;

namespace inspector {

// The inspector's record of one project: its dates as the settings show them, in the device's
// patterns, and its contexts.
class GetProjectInfoUseCase
{
public:
    GetProjectInfoUseCase(QString uuid, std::shared_ptr<ProjectRepository> projects,
                          std::shared_ptr<ContextRepository> contexts, std::shared_ptr<AppSettings> settings,
                          std::shared_ptr<const DeviceSettings> deviceSettings);

    // None when the project is not stored.
    QCoro::Task<std::optional<ProjectInfo>> call() const;

    // The dates of a project; none without start and end date. The status looks at the end date
    // only, so a completed project past its end is overdue.
    static QCoro::Task<std::optional<DatesInfo>>
    prepareDatesInfo(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                     std::shared_ptr<AppSettings> settings,
                     std::shared_ptr<const DeviceSettings> deviceSettings);

private:
    QCoro::Task<QList<LinkedObjectInfo>> getContexts(QStringList contextUuids) const;

    QString m_uuid;
    std::shared_ptr<ProjectRepository> m_projects;
    std::shared_ptr<ContextRepository> m_contexts;
    std::shared_ptr<AppSettings> m_settings;
    std::shared_ptr<const DeviceSettings> m_deviceSettings;
};

} // namespace inspector
