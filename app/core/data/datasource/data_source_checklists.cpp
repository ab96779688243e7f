#include "core/data/datasource/data_source_checklists.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/util/date_time_ext.h"

using query_support::enumCodes;

QCoro::Task<QList<QVChecklist>> DataSourceChecklists::getChecklists(qint64 taskId,
                                                                    QList<QVObjectState> states,
                                                                    std::optional<QDateTime> taskDate)
{
    ChecklistsQuery query(taskId, std::move(taskDate), enumCodes(states), executor());
    co_return ObjectGetter<QVChecklist>::toObjects(co_await query.get());
}

QCoro::Task<std::optional<QDateTime>> DataSourceChecklists::getLatestTaskDate(qint64 taskId,
                                                                              QList<QVObjectState> states)
{
    ChecklistsLatestDateQuery query(taskId, enumCodes(states), executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>>
DataSourceChecklists::getChecklistItemCountMap(QList<ChecklistCountRequest> requests,
                                               bool queryForRecurringTasks, QList<QVObjectState> states)
{
    using Counts = QHash<qint64, qint64>;
    const DbExecutor current = executor();
    const QList<int> stateCodes = enumCodes(states);
    QString key = QStringLiteral("checklist counts:%1:").arg(queryForRecurringTasks) +
        KeptReads::keyOf(stateCodes) + QLatin1Char('|');
    for (const ChecklistCountRequest &request : std::as_const(requests)) {
        key += QString::number(request.first);
        if (request.second)
            key += QLatin1Char('@') +
                QString::number(DateTimeExt::secondsSinceEpoch(DateTimeExt::startOfDay(*request.second)));
        key += QLatin1Char(',');
    }
    const KeptTableRead<Counts> kept = m_kept.read<Counts>(
        current, std::move(key), { QStringLiteral("Checklist") }, requests.size() <= KeptReads::kMaxIds);
    if (std::optional<Counts> found = kept.find())
        co_return std::move(*found);
    ChecklistItemCountQuery query = queryForRecurringTasks
        ? ChecklistItemCountQuery::forRecurringTasks(std::move(requests), stateCodes, current)
        : ChecklistItemCountQuery(std::move(requests), stateCodes, current);
    co_return kept.keep(co_await query.get());
}

QCoro::Task<> DataSourceChecklists::deleteAllChecklists(qint64 taskId)
{
    DeleteChecklistQuery query(taskId, executor(), serverClock());
    co_await query.remove();
}
