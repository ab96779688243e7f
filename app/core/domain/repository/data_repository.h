#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBaseObject;

// The operations that every object repository offers, for code that handles the kinds alike. T is
// the repository's own kind.
template<typename T> class DataRepository
{
public:
    virtual ~DataRepository() = default;

    // Saves an object of the repository's own kind as its kind's save does (the object is copied
    // before the call returns); any other kind fails with a not-implemented error and writes
    // nothing.
    virtual QCoro::Task<qint64> saveObject(const QVBaseObject &object) = 0;
    // The object with the uuid / row id, in any state, or none.
    virtual QCoro::Task<std::optional<T>> getObject(QString uuid) = 0;
    virtual QCoro::Task<std::optional<T>> getObjectById(qint64 internalId) = 0;
    // The objects of the uuids that the kind shows (never deleted ones).
    virtual QCoro::Task<QList<T>> getObjectsByUuids(QStringList uuids) = 0;
    // The uuids from the outermost ancestor down to the object itself; empty when it is missing.
    virtual QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) = 0;
};
