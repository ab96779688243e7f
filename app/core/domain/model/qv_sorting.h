#pragma once

#include "core/domain/model/qv_base_object.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

// The stored order of one list.
class QVSorting : public QVBaseObject
{
public:
    QVObjectType objectType() const override { return QVObjectType::sorting; }

    QVSortingListType listType = QVSortingListType::project;
    // Which list of that type: a uuid, "root_favorites", a day, a checklist occurrence id.
    QString listId;
    QVSortingType type = QVSortingType::creationDateAsc;
    // Uuids in display order, for a manual order.
    std::optional<QStringList> listItems;
    std::optional<bool> isSynced;
    std::optional<QVObjectState> state;
    // Instant.
    std::optional<QDateTime> changedDate;
};
