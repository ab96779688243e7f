#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

// Stores the manual order a user gave a list by dragging its rows.
class ListOrderSaver
{
public:
    virtual ~ListOrderSaver() = default;

    virtual QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) = 0;

    // The saver registered in the service locator, else one over the registered sorting repository.
    static std::shared_ptr<ListOrderSaver> fromLocator();
};
