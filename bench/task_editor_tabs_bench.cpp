// The task editor's heavy tabs on their first frame: the checklist tab with 200 items and the files
// tab with 100 attachments (40 images, 10 videos, 50 documents), each made, laid out and painted
// once. Thumbnails are decoded off the UI thread, so the frame never waits for them; the second
// figure is the longest stretch the UI thread is busy afterwards while the 50 pictures arrive.
#include "core/common/device_settings.h"
#include "core/common/system_time_zone.h"
#include "features/edit/checklist/i_checklists_state.h"
#include "features/edit/task/task_checklists_tab_view.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "internal/service_locator.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Checklists : IChecklistsState
{
    QList<ChecklistItemData> items;
    std::optional<ChecklistItemData> pending;
    QStringList order;
    const QList<ChecklistItemData> &checklists() const override { return items; }
    const std::optional<ChecklistItemData> &editChecklist() const override { return pending; }
    const QStringList &checklistSortOrder() const override { return order; }
};

struct FixedDeviceSettings : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// 40 photographs of 2000 x 1500 pixels on disk, 10 videos (unless left out) and 50 documents.
TaskResourcesModel attachments(const QTemporaryDir &folder, bool withVideos)
{
    TaskResourcesModel model;
    QImage photo(2000, 1500, QImage::Format_RGB32);
    for (int i = 0; i < 40; ++i) {
        photo.fill(QColor::fromHsv(i * 9, 160, 200));
        const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!QFileInfo::exists(path))
            photo.save(path);
        model.images.append(PlatformFileData { .fileName = QFileInfo(path).fileName(), .path = path });
    }
    for (int i = 0; withVideos && i < 10; ++i)
        model.videos.append(
            PlatformFileData { .fileName = QStringLiteral("clip%1.mp4").arg(i),
                               .path = folder.filePath(QStringLiteral("clip%1.mp4").arg(i)) });
    for (int i = 0; i < 50; ++i)
        model.files.append(FileDisplayData { QStringLiteral("document %1.pdf").arg(i), 1000 * (i + 1) });
    return model;
}

} // namespace

static void BM_TaskChecklistTabFirstFrame(benchmark::State &state)
{
    Checklists checklists;
    for (int i = 0; i < 200; ++i)
        checklists.items.append(
            ChecklistItemData(QString(), QStringLiteral("Checklist item %1").arg(i), i % 3 == 0));
    for (auto _ : state) {
        auto tab = std::make_unique<TaskChecklistsTabView>();
        tab->setState(checklists);
        tab->resize(670, 640);
        const QPixmap frame = tab->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        tab.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TaskChecklistTabFirstFrame)->Unit(benchmark::kMillisecond);

static void BM_TaskFilesTabFirstFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    const TaskResourcesModel model = attachments(folder, state.range(0) == 0);
    qint64 longestStall = 0;
    for (auto _ : state) {
        auto tab = std::make_unique<TaskResourcesTabView>(model, TaskResourcesDependencies {});
        tab->resize(670, 640);
        const QPixmap frame = tab->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        // The pictures arrive; measure the longest single pass of the event loop meanwhile.
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < 3000) {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestStall = std::max(longestStall, pass.elapsed());
        }
        tab.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_ui_stall_ms"] = static_cast<double>(longestStall);
}
// Argument: 0 with the 10 videos, 1 without them (the video frames go through the media stack).
BENCHMARK(BM_TaskFilesTabFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ServiceLocator::instance().registerSingleton<DeviceSettings>(std::make_shared<FixedDeviceSettings>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
