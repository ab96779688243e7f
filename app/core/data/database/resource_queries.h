#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"
#include "core/domain/model/qv_resource.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// Attachments ("Resource") and their links to tasks ("Resources_Objects"). Types and states are
// given as their stored codes; the object reads give rows of the attachments' object SELECT, or
// (`resources`) the attachments themselves, made on the SQL thread: long lists of attachments are
// read for every attachment screen, and the UI thread then only receives them.

// The attachments linked to one task (optionally of one type), in every state; an attachment
// linked twice comes twice.
class GetResourcesByParentQuery : public BaseQuery
{
public:
    GetResourcesByParentQuery(qint64 objectId, DbExecutor executor, std::optional<int> type = std::nullopt);

    QCoro::Task<QList<QVariantMap>> get();
    QCoro::Task<QList<QVResource>> resources();

private:
    SqlStatement statement() const;

    ObjectSelect m_getter;
    qint64 m_objectId;
    std::optional<int> m_type;
};

// The active attachments of one file folder, or (`rootObjects`) those in no file folder; of the
// given types when a list is given (an empty list matches nothing).
class GetResourcesQuery : public BaseQuery
{
public:
    static GetResourcesQuery byFileFolder(QString fileFolderUuid, std::optional<QList<int>> types,
                                          DbExecutor executor);
    static GetResourcesQuery rootObjects(std::optional<QList<int>> types, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    QCoro::Task<QList<QVResource>> resources();

private:
    SqlStatement statement() const;

    GetResourcesQuery(std::optional<QList<int>> types, std::optional<QString> fileFolderUuid,
                      DbExecutor executor);

    ObjectSelect m_getter;
    std::optional<QList<int>> m_types;
    std::optional<QString> m_fileFolderUuid;
};

// The attachments of one type in the given states.
class GetResourcesByTypeQuery : public BaseQuery
{
public:
    GetResourcesByTypeQuery(int type, DbExecutor executor, QList<int> states = { 0 });

    QCoro::Task<QList<QVariantMap>> get();
    QCoro::Task<QList<QVResource>> resources();

private:
    SqlStatement statement() const;

    ObjectSelect m_getter;
    int m_type;
    QList<int> m_states;
};

// The attachments of several types in the given states (an empty list matches nothing).
class GetResourcesByTypesQuery : public BaseQuery
{
public:
    GetResourcesByTypesQuery(QList<int> types, DbExecutor executor, QList<int> states = { 0 });

    QCoro::Task<QList<QVariantMap>> get();
    QCoro::Task<QList<QVResource>> resources();

private:
    SqlStatement statement() const;

    ObjectSelect m_getter;
    QList<int> m_types;
    QList<int> m_states;
};

// The number of links of one task whose attachment is in the given states.
class ResourceCountByParentQuery : public BaseQuery
{
public:
    ResourceCountByParentQuery(qint64 objectId, QList<int> states, DbExecutor executor);

    QCoro::Task<qint64> get();

private:
    qint64 m_objectId;
    QList<int> m_states;
};

// The objects an attachment is linked to: (object id, object type code) per link, in row order.
class GetParentIdsByResourceQuery : public BaseQuery
{
public:
    GetParentIdsByResourceQuery(qint64 resourceId, DbExecutor executor);

    QCoro::Task<QList<std::pair<qint64, qint64>>> get();

private:
    qint64 m_resourceId;
};

// Links an attachment to an object; a link that exists already is not stored a second time.
class SaveResourceRelationQuery : public BaseQuery
{
public:
    SaveResourceRelationQuery(qint64 resourceId, qint64 objectId, int objectType, DbExecutor executor);

    QCoro::Task<> exec();

private:
    qint64 m_resourceId;
    qint64 m_objectId;
    int m_objectType;
};

// Removes every link between an attachment and an object.
class DeleteResourceRelationQuery : public BaseQuery
{
public:
    DeleteResourceRelationQuery(qint64 resourceId, qint64 objectId, int objectType, DbExecutor executor);

    QCoro::Task<> exec();

private:
    qint64 m_resourceId;
    qint64 m_objectId;
    int m_objectType;
};
