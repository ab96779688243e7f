#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class Repositories;

// Deletes an object softly, in one transaction: the object (its repository carries the deletion
// into its content), a running timing of it stopped first, then all its timings, and for a task its
// checklist items. The favourite mark goes with it. The usage event and the broadcast follow the
// commit; a missing object is left alone, and a failure leaves everything as it was. Attachments
// have no repository here and fail with UnsupportedOperationException.
class DeleteObjectUsecase
{
public:
    explicit DeleteObjectUsecase(ObjectCommandDependencies services, QString uuid = {},
                                 QVObjectType type = QVObjectType::task);

    QCoro::Task<> exec() const;
    // The deletion alone, inside the caller's transaction (so that it commits or rolls back with
    // the caller's other writes); whether the object was there. After the commit the caller runs
    // `announce` when it was.
    QCoro::Task<bool> removeIn(Repositories &tx) const;
    // The usage event and the broadcast of a committed deletion.
    void announce() const;

    QString uuid;
    QVObjectType type;

private:
    ObjectCommandDependencies m_services;
};
