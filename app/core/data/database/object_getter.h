#pragma once

#include "core/data/database/object_kind.h"
#include "core/data/database/object_row_mapping.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>

// Turns the rows of the object SELECT of kind T into domain objects, in row order.
template<typename T> class ObjectGetter
{
public:
    static T toObject(const QVariantMap &row)
    {
        return ObjectRowMappings::toObject<T>(ObjectKind<T>::type, row);
    }

    static QList<T> toObjects(const QList<QVariantMap> &rows)
    {
        QList<T> objects;
        objects.reserve(rows.size());
        for (const QVariantMap &row : rows)
            objects.append(toObject(row));
        return objects;
    }
};
