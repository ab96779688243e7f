#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class DataChangeNotifier;
class SortingRepository;

// Stores the manual order a user gave a list by dragging its rows.
class ListOrderSaver
{
public:
    virtual ~ListOrderSaver() = default;

    virtual QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) = 0;

    // Stores the order through the sorting repository, stamped with the server-corrected time.
    static std::shared_ptr<ListOrderSaver> overRepository(std::shared_ptr<SortingRepository> repository,
                                                          ServerClock clock,
                                                          std::shared_ptr<DataChangeNotifier> changes);
};
