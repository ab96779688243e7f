// The task card's first screen once its read is in: a daily task with its occurrence strip, 50
// checklist items, 20 images (photographs of 2000 x 1500 pixels in the attachment store), 10 files,
// contexts and reminders. Each round opens the card, lets the read run and paints the card in the
// same pass of the event loop that delivers the read: `first_screen_ui_ms` is the processor time of
// the UI thread in that pass (built, laid out, painted), `first_screen_wall_ms` its wall time. The
// goal is one 16 ms frame. Thumbnails decode off the UI thread; `longest_ui_stall_ms` is the longest
// pass of the event loop while they arrive. The floor is the same measure for a task with nothing
// but its title: the frame, the head and the action boxes.
#include "bench_await.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "task_card_database.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDateTime kToday = bench::kCardToday;

// A fresh file with the card's task (or the bare one) and its attachments in the store.
struct CardDatabase : bench::TaskCardDatabase
{
    std::shared_ptr<const TaskViewScreenDependencies> services() const
    {
        auto services = dataServices();
        // Every dialog the card offers is there, so that every action is built as in the program.
        services->editTask = [](QWidget *, QString, std::optional<QDateTime>) {};
        services->copyTask = [](QString) {};
        services->changeStatus = [](ObjectStatusChangeEvent) {};
        services->openChecklist = [](QWidget *, std::function<void()>, std::optional<QDateTime>, TaskInfo) {};
        services->showResource = [](QWidget *, ResourceFileContainer, QList<ResourceFileContainer>,
                                    std::optional<QVResourceType>) {};
        services->downloadFile = [](QString, std::function<void()>) {};
        return services;
    }

    QVTask bareTask()
    {
        QVTask task;
        task.uuid = QStringLiteral("bare");
        task.title = QStringLiteral("Call the plumber");
        task.creationDate = kToday.addDays(-3);
        task.parentUuid = QStringLiteral("vorn_box");
        bench::await(source->saveObject(task));
        return task;
    }

    // A daily task of two months: done and skipped days, some missed, the strip around today.
    QVTask fullTask()
    {
        const QDateTime first = kToday.addDays(-60);
        QVTask task;
        task.uuid = QStringLiteral("full");
        task.title = QStringLiteral("Water the garden beds and check the tomato plants for pests");
        task.memo = QStringLiteral("Use the rain barrel first; the hose only when it is empty.");
        task.creationDate = first;
        task.parentUuid = QStringLiteral("vorn_box");
        task.startDate = QDateTime(first.date(), QTime(7, 0));
        task.endDate = QDateTime(first.date(), QTime(8, 0));
        task.originalStartDate = task.startDate;
        task.originalEndDate = task.endDate;
        task.repetition = Repetition(RepetitionType::daily);
        for (int c = 0; c < 3; ++c) {
            QVContext context;
            context.uuid = QStringLiteral("context-%1").arg(c);
            context.title = QStringLiteral("Outdoors %1").arg(c);
            context.creationDate = first;
            bench::await(source->saveObject(context));
            task.contextUuids.append(context.uuid);
        }
        const qint64 id = bench::await(source->saveObject(task));
        for (int day = 0; day < 57; ++day) {
            QVEvent event;
            event.objectUuid = task.uuid;
            event.type = day % 9 == 4 ? QVEventType::skipped : QVEventType::completed;
            event.date = first.date().addDays(day).startOfDay();
            bench::await(source->saveObject(event));
        }
        for (int c = 0; c < 50; ++c) {
            QVChecklist item;
            item.uuid = QStringLiteral("item-%1").arg(c);
            item.title = QStringLiteral("Checklist step %1 of the morning round").arg(c);
            item.parentUuid = task.uuid;
            item.taskDate = kToday.date().startOfDay();
            item.creationDate = first;
            bench::await(source->saveObject(item));
        }
        QImage photo(2000, 1500, QImage::Format_RGB32);
        ResourceDataRepository resources(source);
        for (int r = 0; r < 30; ++r) {
            const bool image = r < 20;
            const QString name = image ? QStringLiteral("garden-%1.jpg").arg(r)
                                       : QStringLiteral("planting plan %1 for the season.pdf").arg(r);
            const QString stored = QStringLiteral("s_") + name;
            const QString path = bench::await(storage->getFilePath(stored));
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (image) {
                photo.fill(QColor::fromHsv(r * 17, 150, 200));
                photo.save(path);
            } else {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("pdf");
            }
            QVResource resource(image ? QVResourceType::image : QVResourceType::file, first,
                                QVFileResource::encodeMetaData(name, stored, 100), std::nullopt);
            resource.uuid = QStringLiteral("resource-%1").arg(r);
            resource.isSynced = true;
            const qint64 resourceId = bench::await(source->saveObject(resource));
            bench::await(resources.saveResourceRelation(id, QVObjectType::task, resourceId));
        }
        return task;
    }
};

double lastPaintMs = 0;

// Opens the card and paints it in the pass that delivers the read. Returns the pass's UI processor
// time and wall time in milliseconds; `card` keeps the open card.
std::pair<double, double> openAndPaint(const CardDatabase &database, const QString &uuid,
                                       std::unique_ptr<DContentView> &card)
{
    double ui = -1;
    double wall = -1;
    qint64 passStart = bench::StallMeter::threadCpuMicroseconds();
    QElapsedTimer passWall;
    passWall.start();
    const auto paint = [&](DContentView *view) {
        const qint64 beforePaint = bench::StallMeter::threadCpuMicroseconds();
        const QPixmap frame = view->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        lastPaintMs = double(bench::StallMeter::threadCpuMicroseconds() - beforePaint) / 1000.0;
        ui = double(bench::StallMeter::threadCpuMicroseconds() - passStart) / 1000.0;
        wall = double(passWall.nsecsElapsed()) / 1e6;
    };
    card = std::make_unique<DContentView>(database.services(), kToday.date().startOfDay(), uuid);
    card->resize(870, 1000);
    card->show();
    DContentView *view = card.get();
    // A read whose statements finish before they are awaited is in before the constructor returns:
    // then that pass is the one that builds the body.
    if (view->bloc()->state().taskInfo) {
        paint(view);
        return { ui, wall };
    }
    // Otherwise the pass that delivers the read starts after the last round of the loop.
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        passStart = bench::StallMeter::threadCpuMicroseconds();
        passWall.restart();
    });
    tick.start();
    // Connected after the card's own listener: the body is built when this runs.
    QObject::connect(view->bloc(), &BlocBase::stateChanged, view, [&, view] {
        if (ui < 0 && view->bloc()->state().taskInfo)
            paint(view);
    });
    QElapsedTimer limit;
    limit.start();
    while (ui < 0 && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return { ui, wall };
}

void runCard(benchmark::State &state, bool full)
{
    CardDatabase database;
    const QVTask task = full ? database.fullTask() : database.bareTask();
    double worstUi = 0;
    double sumUi = 0;
    double sumWall = 0;
    double sumPaint = 0;
    qint64 longestStall = 0;
    int rounds = 0;
    {
        // The first card of the process loads fonts and fills the style caches, and its thumbnails
        // are the first pictures the process paints: not counted.
        std::unique_ptr<DContentView> warm;
        openAndPaint(database, task.uuid, warm);
        QElapsedTimer thumbnails;
        thumbnails.start();
        while (thumbnails.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        warm->grab();
        warm.reset();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        std::unique_ptr<DContentView> card;
        const auto [ui, wall] = openAndPaint(database, task.uuid, card);
        if (ui < 0) {
            state.SkipWithError("the card was not read");
            break;
        }
        state.PauseTiming();
        worstUi = std::max(worstUi, ui);
        sumUi += ui;
        sumWall += wall;
        sumPaint += lastPaintMs;
        ++rounds;
        // The thumbnails arrive; the longest pass of the loop meanwhile.
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < 1500) {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestStall = std::max(longestStall, pass.elapsed());
        }
        if (full)
            state.counters["sections"] = double(card->sectionKeys().size());
        {
            int styled = 0;
            const QList<QWidget *> all = card->findChildren<QWidget *>();
            for (QWidget *widget : all)
                styled += widget->styleSheet().isEmpty() ? 0 : 1;
            state.counters["widgets"] = double(all.size());
            state.counters["styled_widgets"] = double(styled);
        }
        card.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_screen_ui_ms"] = rounds ? sumUi / rounds : 0;
    state.counters["first_screen_ui_worst_ms"] = worstUi;
    state.counters["paint_ui_ms"] = rounds ? sumPaint / rounds : 0;
    state.counters["first_screen_wall_ms"] = rounds ? sumWall / rounds : 0;
    state.counters["longest_ui_stall_ms"] = double(longestStall);
}

} // namespace

static void BM_TaskCardFirstScreen(benchmark::State &state)
{
    runCard(state, true);
}
BENCHMARK(BM_TaskCardFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_TaskCardFirstScreenFloor(benchmark::State &state)
{
    runCard(state, false);
}
BENCHMARK(BM_TaskCardFirstScreenFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
