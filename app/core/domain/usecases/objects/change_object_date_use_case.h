#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppSettings;

// Sets or clears the start or end date of a task or project. A new date keeps the pair valid (the
// other date yields), a recurring task's rule follows a moved end date, and the occurrences a later
// end date passed over become skipped. Clearing either date of a recurring task removes its rule.
// The skipped events and the object are stored in one transaction; the change is announced after
// it. A missing object or a kind without dates fails and stores nothing.
class ChangeObjectDateUseCase
{
public:
    // With `cloneOldTime` only the calendar day of `newDate` counts: the date keeps its stored time
    // of day, or takes that of the "DefaultStartTime" / "DefaultEndTime" setting when it had none.
    ChangeObjectDateUseCase(ObjectCommandDependencies services, std::shared_ptr<AppSettings> settings,
                            QVDateType dateType, std::optional<QDateTime> newDate, QVObjectType type,
                            QString uuid, bool cloneOldTime = true);

    QCoro::Task<> call() const;

    QString uuid;
    QVObjectType type;
    QVDateType dateType;
    std::optional<QDateTime> newDate;
    bool cloneOldTime;

private:
    ObjectCommandDependencies m_services;
    std::shared_ptr<AppSettings> m_settings;
};
