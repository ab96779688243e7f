#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <variant>

class ActivityReads;
class AppBloc;
class GetActivityListUseCase;

// What the activity log works with; the shell fills it from the program's services.
struct ActivitiesDependencies
{
    Required<ActivityReads> reads;
    // What the rows are built from.
    ListRowDependencies rows;
    std::function<QString(const QDateTime &)> dayTitle;
    // The time of a completion in the device's time pattern.
    std::function<QString(const QDateTime &)> timeTitle;
    std::function<QDateTime()> now;
    // The application's state holder once it is made: its synchronisations and logouts reload the
    // log; without it the log reloads only on its own changes.
    std::function<AppBloc *()> appBloc;
};

struct ActivitiesState
{
    bool isLoading = true;
    QList<ListSection> sections;
    QList<ListItemRef> items;
    bool operator==(const ActivitiesState &other) const = default;
};

struct ActivitiesRequestDataEvent
{ };
struct ActivitiesLoadMoreDataEvent
{ };
using ActivitiesEvent = std::variant<ActivitiesRequestDataEvent, ActivitiesLoadMoreDataEvent>;

// The activity log's state: read again on every request, then page by page.
class ActivitiesBloc : public Bloc<ActivitiesEvent, ActivitiesState>
{
public:
    explicit ActivitiesBloc(ActivitiesDependencies services, QObject *parent = nullptr);
    ~ActivitiesBloc() override;

protected:
    QCoro::Task<> onEvent(ActivitiesEvent event) override;

private:
    ActivitiesDependencies m_services;
    std::unique_ptr<GetActivityListUseCase> m_getActivityList;
};
