// The PDF document of a project with 1,000 tasks, each with two checklist items, a context and
// the parent chip, every third with a memo. "Html" is the part that runs on the interface thread
// (it must stay far below a frame); "Render" is the layout and writing off that thread; "Whole"
// both. The data read is the list row builder's, measured by list_rows_bench.
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/presentation/icons/icon_helper.h"
#include "features/pdf/pdf_document_builder.h"
#include "features/pdf/pdf_export_manager.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 1000;

PdfDocumentData projectData()
{
    PdfDocumentData data;
    data.listType = PdfListType::project;
    data.now = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    auto parent = std::make_shared<ProjectItemInfo>();
    parent->title = QStringLiteral("A large project");
    parent->memo = QStringLiteral("What it is about, in a sentence or two.");
    data.parent = parent;
    for (int i = 0; i < kTasks; ++i) {
        auto row = std::make_shared<TaskItemInfo>();
        row->uuid = QStringLiteral("task-%1").arg(i);
        row->title = QStringLiteral("Task number %1 with a title of usual length").arg(i);
        if (i % 3 == 0)
            row->memo = QStringLiteral("Some notes about it that run over a line or so of the page width.");
        row->datesInfo = DatesInfo { .datesTitle = QStringLiteral("Due 5 Mar, 18:00"),
                                     .status = i % 7 ? DatesStatus::other : DatesStatus::overdue };
        row->projectInfo =
            LinkedObjectInfo { QVObjectType::project, QStringLiteral("Folder › A large project"),
                               QStringLiteral("p"), 3 };
        row->contextInfoList = {
            { QVObjectType::context, QStringLiteral("Office"), QStringLiteral("office"), {} }
        };
        row->checklistInfoList = {
            std::make_shared<const ChecklistItemData>(row->uuid, QStringLiteral("First step"), true),
            std::make_shared<const ChecklistItemData>(row->uuid, QStringLiteral("Second step"), false),
        };
        row->isFavorite = i % 10 == 0;
        (i % 5 ? data.tasks : data.completed).append(row);
    }
    return data;
}

PdfAssets &assets()
{
    static PdfAssets value = [] {
        PdfExportManager manager({});
        QCoro::waitFor(manager.init());
        return manager.assets();
    }();
    return value;
}

void BM_PdfProjectHtml(benchmark::State &state)
{
    const PdfDocumentData data = projectData();
    for (auto _ : state)
        benchmark::DoNotOptimize(PdfDocumentBuilder::html(data, assets()));
}

void BM_PdfProjectRender(benchmark::State &state)
{
    const QString html = PdfDocumentBuilder::html(projectData(), assets());
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = PdfDocumentBuilder::render(html, assets()).size();
    state.counters["kB"] = double(bytes) / 1024;
}

void BM_PdfProjectWhole(benchmark::State &state)
{
    const PdfDocumentData data = projectData();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PdfDocumentBuilder::render(PdfDocumentBuilder::html(data, assets()), assets()));
}

} // namespace

BENCHMARK(BM_PdfProjectHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfProjectRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfProjectWhole)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
