// The list views at the sizes a project or the archive reaches: handing 10,000 rows in 50 sections to
// the list and showing the first screen, the differencing of two 10,000-row lists that differ in
// 100 places, and scrolling from the top to the bottom. Row widgets alive are reported as a
// counter: they follow the viewport, not the number of rows. The "TaskRows" cases use the real task
// rows of the lists, with their dates rows, recurrence rings and swipe panes, painted.
#include "core/common/system_time_zone.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/presentation/widgets/lists/list_helper.h"
#include "core/presentation/widgets/lists/list_row_model.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/recyclable_row_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/desktop_dates_row.h"
#include "features/lists/common/list_items_factory.h"

#include <QtCore/QRandomGenerator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <benchmark/benchmark.h>

#include <utility>

namespace {

// A row shaped like a task row: a check mark, the title and a dates text.
class BenchRow : public QWidget, public RecyclableRowView
{
public:
    explicit BenchRow(const ListItemRef &item)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 6, 12, 6);
        layout->addWidget(new QLabel(QStringLiteral("○")));
        m_title = new QLabel;
        layout->addWidget(m_title, 1);
        m_dates = new QLabel;
        layout->addWidget(m_dates);
        showItem(item, 0);
        ++alive;
    }
    ~BenchRow() override { --alive; }
    bool showItem(const ListItemRef &item, int) override
    {
        m_title->setText(item->title);
        const auto *task = static_cast<const TaskItemInfo *>(item.get());
        m_dates->setText(task->datesInfo ? task->datesInfo->datesTitle : QString());
        return true;
    }
    static inline int alive = 0;

private:
    QLabel *m_title;
    QLabel *m_dates;
};

ListItemRef makeTask(int i)
{
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    row->title = QStringLiteral("Task number %1").arg(i);
    row->datesInfo = DatesInfo { .datesTitle = QStringLiteral("%1 Mar").arg(i % 28 + 1) };
    return row;
}

QList<ListItemRef> makeTasks(int count)
{
    QList<ListItemRef> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(makeTask(i));
    return rows;
}

QList<ListSection> makeSections(int count, int itemCount)
{
    QList<ListSection> sections;
    for (int k = 0; k < count; ++k)
        sections.append(
            { QStringLiteral("s%1").arg(k), QStringLiteral("Section %1").arg(k), k * itemCount / count });
    return sections;
}

QVListView *makeListView()
{
    auto *view = new QVListView;
    view->setItemBuilder([](const ListItemRef &item, int) { return new BenchRow(item); });
    view->setSectionHeaderBuilder([](const ListSection &section, int) { return new QLabel(section.title); });
    view->resize(800, 900);
    view->show();
    return view;
}

void BM_FirstScreenOf10000RowsIn50Sections(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<ListItemRef> rows = makeTasks(count);
    const QList<ListSection> sections = makeSections(50, count);
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVListView *view = makeListView();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        view->setList(sections, rows);
        view->scrollView()->ensureLayout();
        state.PauseTiming();
        built = BenchRow::alive;
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["row_widgets"] = built;
}
BENCHMARK(BM_FirstScreenOf10000RowsIn50Sections)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// 10,000 rows; 100 places differ: 40 rows removed, 40 inserted, 20 completed in place.
std::pair<QList<ListItemRef>, QList<ListItemRef>> listsDifferingIn100Places()
{
    QList<ListItemRef> before = makeTasks(10000);
    QList<ListItemRef> after = before;
    QRandomGenerator random(42);
    for (int i = 0; i < 20; ++i) {
        const int at = random.bounded(int(after.size()));
        auto completed =
            std::make_shared<TaskItemInfo>(*static_cast<const TaskItemInfo *>(after.at(at).get()));
        completed->completed = true;
        after[at] = completed;
    }
    for (int i = 0; i < 40; ++i)
        after.removeAt(random.bounded(int(after.size())));
    for (int i = 0; i < 40; ++i)
        after.insert(random.bounded(int(after.size()) + 1), makeTask(20000 + i));
    return { before, after };
}

void BM_DiffOfTwo10000RowListsDifferingIn100Places(benchmark::State &state)
{
    const auto [before, after] = listsDifferingIn100Places();
    const QList<ListSection> sections = makeSections(50, 10000);
    size_t operations = 0;
    for (auto _ : state) {
        const ListUpdateResult result = ListHelper::calculateDiff(true, after, sections, before, sections);
        operations = result.removals.size() + result.insertions.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["row_operations"] = double(operations);
}
BENCHMARK(BM_DiffOfTwo10000RowListsDifferingIn100Places)->Unit(benchmark::kMillisecond);

// The same update handed to a shown list: differencing, row removals and insertions, layout.
void BM_AnimatedUpdateOfAShown10000RowList(benchmark::State &state)
{
    const auto [before, after] = listsDifferingIn100Places();
    const QList<ListSection> sections = makeSections(50, 10000);
    QVListView *view = makeListView();
    bool flip = false;
    view->setList(sections, before);
    view->scrollView()->ensureLayout();
    for (auto _ : state) {
        flip = !flip;
        view->setList(sections, flip ? after : before);
        view->scrollView()->ensureLayout();
    }
    delete view;
}
BENCHMARK(BM_AnimatedUpdateOfAShown10000RowList)->Unit(benchmark::kMillisecond);

// A shown list of 30,000 rows replaced by a new read of them (new records, as every re-read of a
// list gives): what the UI thread spends, freeing the old records included.
void BM_NewReadOfAShown30000RowList(benchmark::State &state)
{
    const QList<ListSection> sections = makeSections(50, 30000);
    QVListView *view = makeListView();
    view->setList(sections, makeTasks(30000));
    view->scrollView()->ensureLayout();
    for (auto _ : state) {
        state.PauseTiming();
        QList<ListItemRef> next = makeTasks(30000);
        state.ResumeTiming();
        view->setList(sections, std::exchange(next, {}));
        view->scrollView()->ensureLayout();
    }
    delete view;
}
BENCHMARK(BM_NewReadOfAShown30000RowList)->Unit(benchmark::kMillisecond);

// Scrolls from the top to the bottom in steps of 100 pixels, as a wheel or a dragged scroll bar
// moves the list. Argument 1: each step is also painted (the offscreen window, in software), as
// the event loop does before the next frame; argument 0: the list's own work only (building,
// reusing and placing rows, and the events that causes), without painting.
void BM_ScrollTopToBottom(benchmark::State &state)
{
    const int count = 10000;
    const bool paint = state.range(0) != 0;
    QVListView *view = makeListView();
    view->setList(makeSections(50, count), makeTasks(count));
    SliverScrollView *scroll = view->scrollView();
    scroll->ensureLayout();
    QCoreApplication::processEvents();
    int steps = 0;
    int mostWidgets = 0;
    for (auto _ : state) {
        steps = 0;
        scroll->setScrollOffset(0);
        for (int offset = 0; offset < scroll->maximumScrollOffset(); offset += 100) {
            scroll->setScrollOffset(offset);
            if (paint) {
                QCoreApplication::processEvents();
            } else {
                QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
                QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            mostWidgets = std::max(mostWidgets, BenchRow::alive);
            ++steps;
        }
    }
    state.counters["steps"] = steps;
    state.counters["row_widgets_max"] = mostWidgets;
    state.counters["per_step"] = benchmark::Counter(
        double(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    delete view;
}
BENCHMARK(BM_ScrollTopToBottom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A task row as the project lists show it: both dates, every third one recurring with five rings.
ListItemRef makeDatedTask(int i)
{
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    row->title = QStringLiteral("Task number %1").arg(i);
    const QDateTime end(QDate(2026, 3, i % 28 + 1), QTime(17, 0));
    row->endDate = end;
    row->datesInfo = DatesInfo { .datesTitle = QStringLiteral("%1 Mar").arg(i % 28 + 1),
                                 .startDateTitle = QStringLiteral("%1 Mar, 9:00").arg(i % 28 + 1),
                                 .endDateTitle = QStringLiteral("%1 Mar, 17:00").arg(i % 28 + 1),
                                 .startDate = end.addSecs(-8 * 3600),
                                 .endDate = end,
                                 .status = i % 5 == 0 ? DatesStatus::overdue : DatesStatus::other };
    if (i % 3 == 0) {
        row->isRecurring = true;
        auto info = std::make_shared<RepetitionInfo>();
        for (IndicatorType type : { IndicatorType::completed, IndicatorType::skipped, IndicatorType::overdue,
                                    IndicatorType::actualRepetition, IndicatorType::other })
            info->indicators.append(IndicatorData { .type = type });
        row->repetitionInfo = std::move(info);
    }
    return row;
}

QWidget *buildTaskRow(const ListItemRef &item, int)
{
    ObjectRowOptions options;
    options.onComplete = [] {};
    options.onSkip = [] {};
    options.onFavorite = [] {};
    options.onDelete = [] {};
    return ListItemsFactory::task(std::static_pointer_cast<const TaskItemInfo>(item), std::move(options));
}

// The list with the dates rows the application installs, over `count` task rows.
QVListView *makeTaskRowList()
{
    auto *view = new QVListView;
    WidgetEnvironment::carry(
        view,
        { .datesRow = DesktopDatesRow::builder(
              std::make_shared<DatesRowContext>(), [](const DatesRowBuilder::Input &input) {
                  std::optional<QList<IndicatorType>> kinds;
                  if (input.repetitionInfo) {
                      kinds.emplace();
                      for (const IndicatorData &indicator : input.repetitionInfo->indicators)
                          kinds->append(indicator.type);
                  }
                  return kinds;
              }) });
    view->setItemBuilder(buildTaskRow);
    view->setSectionHeaderBuilder([](const ListSection &section, int) { return new QLabel(section.title); });
    view->resize(800, 900);
    view->show();
    return view;
}

QList<ListItemRef> makeDatedTasks(int count)
{
    QList<ListItemRef> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(makeDatedTask(i));
    return rows;
}

// The first screen of 10,000 task rows with dates rows, rings and swipe panes: handed over, laid
// out and painted once, as the frame after the content arrives.
void BM_FirstScreenOf10000TaskRows(benchmark::State &state)
{
    const int count = 10000;
    const QList<ListItemRef> rows = makeDatedTasks(count);
    const QList<ListSection> sections = makeSections(50, count);
    for (auto _ : state) {
        state.PauseTiming();
        QVListView *view = makeTaskRowList();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        view->setList(sections, rows);
        view->scrollView()->ensureLayout();
        view->repaint();
        state.PauseTiming();
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreenOf10000TaskRows)->Unit(benchmark::kMillisecond);

// One scroll step of 100 pixels over the same rows, painted, averaged over the whole list.
void BM_ScrollStepOverTaskRows(benchmark::State &state)
{
    QVListView *view = makeTaskRowList();
    view->setList(makeSections(50, 10000), makeDatedTasks(10000));
    SliverScrollView *scroll = view->scrollView();
    scroll->ensureLayout();
    QCoreApplication::processEvents();
    int steps = 0;
    for (auto _ : state) {
        steps = 0;
        scroll->setScrollOffset(0);
        for (int offset = 0; offset < scroll->maximumScrollOffset(); offset += 100) {
            scroll->setScrollOffset(offset);
            QCoreApplication::processEvents();
            ++steps;
        }
    }
    state.counters["steps"] = steps;
    state.counters["per_step"] = benchmark::Counter(
        double(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    delete view;
}
BENCHMARK(BM_ScrollStepOverTaskRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
