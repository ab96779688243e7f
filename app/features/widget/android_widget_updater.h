#pragma once

#include "features/widget/aw_config_manager.h"
#include "features/widget/get_day_items_use_case.h"
#include "features/widget/widget_list_item_data.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

struct DailyPlanCountResult;
struct VornBoxCountResult;
class WidgetStore;

// Writes each placed widget's content document into the widget store and asks for its redraw:
// one document for all compact widgets and one for all menu widgets, one per instance of the
// general, project and context widgets.
class AndroidWidgetUpdater
{
public:
    using Rows = QCoro::Task<QList<WidgetListItemData>>;

    // The contents the documents are made of.
    struct Sources
    {
        std::function<QCoro::Task<std::optional<VornBoxCountResult>>()> vornBoxCount;
        std::function<QCoro::Task<std::optional<DailyPlanCountResult>>()> dailyPlanCount;
        // Projects of the default status without the inbox, and all contexts.
        std::function<QCoro::Task<qint64>()> projectCount;
        std::function<QCoro::Task<qint64>()> contextCount;
        std::function<Rows(GetDayItemsUseCase::Day)> dayItems;
        std::function<Rows(QString projectUuid)> projectItems;
        std::function<Rows()> favoriteItems;
        std::function<Rows(QString contextUuid)> contextItems;
    };

    AndroidWidgetUpdater(std::shared_ptr<WidgetStore> store, Sources sources);

    // Every placed widget; a widget whose content fails stops the run with that failure.
    QCoro::Task<> updateWidgets() const;
    // One instance; an unknown name does nothing.
    QCoro::Task<> updateWidget(int widgetId, QString widgetName) const;

    static QString dataKey(const QString &widgetName, std::optional<int> widgetId);

private:
    std::shared_ptr<WidgetStore> m_store;
    Sources m_sources;
};
