#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DataChangeNotifier;
class SortingRepository;

// Stores how one list is sorted. The default mode (oldest first) deletes the stored order (the
// daily plan's and the favourites' orders stay, marked deleted); any other mode replaces the
// stored order, or adds one, with `order` as its items. The orders of the daily plan and the
// favourites are marked unsynchronised and active. Announces the change afterwards; a failure
// reaches the caller without it.
class SaveSortingUseCase
{
public:
    SaveSortingUseCase(std::shared_ptr<SortingRepository> repository, ServerClock clock,
                       std::shared_ptr<DataChangeNotifier> changes, QVSortingListType listType,
                       QString listId, QVSortingType type, std::optional<QStringList> order = std::nullopt);

    QCoro::Task<> call() const;

    QVSortingListType listType;
    QString listId;
    QVSortingType type;
    std::optional<QStringList> order;

private:
    std::shared_ptr<SortingRepository> m_repository;
    ServerClock m_clock;
    std::shared_ptr<DataChangeNotifier> m_changes;
};
