#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QVObject;
class Repositories;

// The generic operations of the repository of one object kind, for commands that treat tasks,
// projects, folders, contexts, checklist items and attachment folders alike.
class ObjectRepository
{
public:
    virtual ~ObjectRepository() = default;

    virtual QVObjectType type() const = 0;
    // The object with the uuid, in any state, or null.
    virtual QCoro::Task<std::shared_ptr<QVObject>> getObject(QString uuid) = 0;
    // Saves as the kind's own save does (with its cascades); gives the row id.
    virtual QCoro::Task<qint64> saveObject(const QVObject &object) = 0;
};

// The repository of `type` among `repositories` (a transaction's, or the plain ones for reads). It
// refers to `repositories`, so it must not outlive them. Any kind without such a repository (an
// attachment, a timing, …) fails with UnsupportedOperationException "Unsupported object type: "
// followed by the type's text form.
std::unique_ptr<ObjectRepository> repositoryByType(Repositories &repositories, QVObjectType type);
