/*
 * Writes the JSON documents that home-screen widgets show and asks for their redraw. A refresh
 * picks the document by widget name, gathers its data from the sources, saves it under a key from
 * dataKey() and only then redraws. Two kinds of widget share one document per name, while the
 * others have one per widget id, because their content depends on that widget's settings. The
 * coroutines take store and sources by value, so they do not rely on the updater outliving them.
 */
#include "features/widget/android_widget_updater.h"

#include "core/domain/usecases/get_daily_plan_count_use_case.h"
#include "core/domain/usecases/get_vorn_box_count_use_case.h"
#include "core/domain/util/localization_helper.h"
#include "features/widget/widget_json_writer.h"
#include "features/widget/widget_store.h"

namespace {

using Sources = AndroidWidgetUpdater::Sources;

// Both the storage key and the loop over all widgets depend on this answer, so a name added here
// changes the two together.
bool sharesOneDocument(const QString &name)
{
    return name == WidgetNames::compact || name == WidgetNames::menu;
}

// Four numbers, overdue and other tasks kept apart. A count that is missing is written as 0, so
// the keys are there in any case.
QCoro::Task<QString> compactDocument(Sources sources)
{
    const std::optional<VornBoxCountResult> inbox = co_await sources.vornBoxCount();
    const std::optional<DailyPlanCountResult> plan = co_await sources.dailyPlanCount();
    WidgetJsonWriter json;
    json.add(QStringLiteral("vbOverdueTaskCount"), inbox ? inbox->overdueTaskCount : 0);
    json.add(QStringLiteral("vbTaskCount"), inbox ? inbox->taskCount : 0);
    json.add(QStringLiteral("dpOverdueTaskCount"), plan ? plan->dpOverdueTaskCount : 0);
    json.add(QStringLiteral("dpTaskCount"), plan ? plan->dpTaskCount : 0);
    co_return json.text();
}

QCoro::Task<QString> menuDocument(Sources sources)
{
    const std::optional<VornBoxCountResult> inbox = co_await sources.vornBoxCount();
    const std::optional<DailyPlanCountResult> plan = co_await sources.dailyPlanCount();
    // Unlike the compact document, this one shows a single total: 2 overdue and 5 others give a
    // title for 7 tasks. A missing result counts as 0.
    const qint64 inboxTasks = inbox ? inbox->overdueTaskCount + inbox->taskCount : 0;
    const qint64 planTasks = plan ? plan->dpOverdueTaskCount + plan->dpTaskCount : 0;
    WidgetJsonWriter json;
    json.add(QStringLiteral("vbTaskCountTitle"), LocalizationHelper::tasks(inboxTasks));
    json.add(QStringLiteral("dpTaskCountTitle"), LocalizationHelper::tasks(planTasks));
    json.add(QStringLiteral("projectCountTitle"),
             LocalizationHelper::projects(co_await sources.projectCount()));
    json.add(QStringLiteral("contextCountTitle"),
             LocalizationHelper::contexts(co_await sources.contextCount()));
    // listToJson() already returns JSON, hence addRaw() and not add(), which is used for plain
    // values.
    json.addRaw(QStringLiteral("listItems"),
                WidgetListItemData::listToJson(co_await sources.dayItems(GetDayItemsUseCase::Day::today)));
    co_return json.text();
}

// The shape shared by the general, project and context widgets, which differ only in where their
// rows come from.
QCoro::Task<QString> listDocument(QList<WidgetListItemData> rows)
{
    WidgetJsonWriter json;
    json.addRaw(QStringLiteral("listItems"), WidgetListItemData::listToJson(rows));
    co_return json.text();
}

// The mode is stored per widget id, so two general widgets can show different lists.
QCoro::Task<QList<WidgetListItemData>> generalRows(Sources sources, AWConfigManager config, int widgetId)
{
    switch (co_await config.generalWidgetMode(widgetId)) {
    case GeneralWidgetMode::today:
        co_return co_await sources.dayItems(GetDayItemsUseCase::Day::today);
    case GeneralWidgetMode::tomorrow:
        co_return co_await sources.dayItems(GetDayItemsUseCase::Day::tomorrow);
    case GeneralWidgetMode::vornBox:
        co_return co_await sources.projectItems(QStringLiteral("vorn_box"));
    case GeneralWidgetMode::favorites:
        co_return co_await sources.favoriteItems();
    }
    // Reached only if the mode is none of the values above; the widget then gets an empty list.
    co_return QList<WidgetListItemData>();
}

// Refreshes a single widget. An unknown name returns before anything is saved or redrawn. For the
// shared names `widgetId` has no influence on the result.
QCoro::Task<> refresh(std::shared_ptr<WidgetStore> store, Sources sources, int widgetId, QString name)
{
    const AWConfigManager config(store);
    QString document;
    if (name == WidgetNames::compact)
        document = co_await compactDocument(sources);
    else if (name == WidgetNames::menu)
        document = co_await menuDocument(sources);
    else if (name == WidgetNames::general)
        document = co_await listDocument(co_await generalRows(sources, config, widgetId));
    else if (name == WidgetNames::project)
        document = co_await listDocument(
            co_await sources.projectItems(co_await config.widgetParentUuid(widgetId, name)));
    else if (name == WidgetNames::context)
        document = co_await listDocument(
            co_await sources.contextItems(co_await config.widgetParentUuid(widgetId, name)));
    else
        co_return;
    const std::optional<int> id = sharesOneDocument(name) ? std::nullopt : std::optional<int>(widgetId);
    // Saved before the redraw, so that the redraw finds the new document.
    co_await store->saveText(AndroidWidgetUpdater::dataKey(name, id), document);
    // Takes the name alone, so the request covers the kind of widget and not one id.
    co_await store->redraw(name);
}

QCoro::Task<> refreshAll(std::shared_ptr<WidgetStore> store, Sources sources)
{
    const QList<std::pair<QString, QList<int>>> placed = co_await AWConfigManager(store).widgetIdsMap();
    for (const auto &[name, ids] : placed) {
        // One refresh is enough for a shared document; a pass per id would write the same key
        // again each time. The id handed over is just a filler, but the list must not be empty for
        // first().
        if (sharesOneDocument(name)) {
            co_await refresh(store, sources, ids.first(), name);
            continue;
        }
        for (const int id : ids)
            co_await refresh(store, sources, id, name);
    }
}

} // namespace

AndroidWidgetUpdater::AndroidWidgetUpdater(std::shared_ptr<WidgetStore> store, Sources sources)
    : m_store(std::move(store))
    , m_sources(std::move(sources))
{ }

// For a name "x", id 7 gives "x_7_data" and no id gives "x_data". Whatever reads the documents has
// to build the same keys, so a change here must be made there too.
QString AndroidWidgetUpdater::dataKey(const QString &widgetName, std::optional<int> widgetId)
{
    if (!widgetId)
        return widgetName + QStringLiteral("_data");
    return widgetName + QLatin1Char('_') + QString::number(*widgetId) + QStringLiteral("_data");
}

QCoro::Task<> AndroidWidgetUpdater::updateWidgets() const
{
    // Not a coroutine itself: it passes copies of the members on and returns the task, so nothing
    // refers to `this` after the call.
    return refreshAll(m_store, m_sources);
}

QCoro::Task<> AndroidWidgetUpdater::updateWidget(int widgetId, QString widgetName) const
{
    return refresh(m_store, m_sources, widgetId, std::move(widgetName));
}
