// The object picker's data: the project tree of the generated file of 100,000 tasks, the project
// tree of 20,000 projects in 2,000 folders, the context tree, and a one-letter title search over
// the 20,000 projects. The floor beside each is the bare reads of the same rows through the worker.
#include "bench_database.h"
#include "core/common/localization/localization.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/data_transaction_runner.h"
#include "features/popup/object_selection/get_context_selection_data_use_case.h"
#include "features/popup/object_selection/get_project_selection_data_use_case.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_database;

constexpr int kManyFolders = 2000;
constexpr int kManyProjects = 20000;

// A fresh file with 2,000 nested folders and 20,000 projects spread over them.
QString manyProjectsDatabase()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("many_projects.db"));
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        std::vector<SqlStatement> statements;
        // The three built-in folders take the internal ids 1 to 3; folder i gets 4 + i.
        for (int i = 0; i < kManyFolders; ++i)
            statements.push_back(insertInto(
                QStringLiteral("Folder"),
                { { QStringLiteral("uuid"), uuid("mfolder", i) },
                  { QStringLiteral("title"), QStringLiteral("Folder %1").arg(i) },
                  { QStringLiteral("state"), 0 },
                  { QStringLiteral("icon_id"), 0 },
                  { QStringLiteral("type"), 0 },
                  { QStringLiteral("creation_date"), kNow - 86400 },
                  { QStringLiteral("changed_date"), kNow - 86400 },
                  { QStringLiteral("parent_id"), i < 200 ? QVariant() : QVariant(qint64(4 + (i - 200) / 9)) },
                  { QStringLiteral("is_synced"), 1 } }));
        for (int i = 0; i < kManyProjects; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Project"),
                           { { QStringLiteral("uuid"), uuid("mproject", i) },
                             { QStringLiteral("title"), QStringLiteral("Project %1").arg(i) },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("icon_id"), i % 30 },
                             { QStringLiteral("changed_date"), kNow - i },
                             { QStringLiteral("creation_date"), kNow - 86400 },
                             { QStringLiteral("parent_id"), qint64(4 + i % kManyFolders) },
                             { QStringLiteral("is_synced"), 1 },
                             { QStringLiteral("status"), 0 } }));
        QCoro::waitFor(source.executor().batch(std::move(statements)));
        QCoro::waitFor(source.close());
        return file;
    }();
    return path;
}

struct Picker
{
    explicit Picker(const QString &path)
        : source(std::make_shared<DatabaseDataSource>(path))
        , transactions(std::make_shared<DataTransactionRunner>(source))
    {
        QCoro::waitFor(source->init());
    }
    ~Picker() { QCoro::waitFor(source->close()); }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<TransactionRunner> transactions;
};

void runProjectTree(benchmark::State &state, const QString &path)
{
    Picker picker(path);
    for (auto _ : state) {
        const SelectionTree tree =
            QCoro::waitFor(GetProjectSelectionDataUseCase(picker.transactions).getTree());
        benchmark::DoNotOptimize(tree.nodes.size());
    }
}

void runFloor(benchmark::State &state, const QString &path)
{
    Picker picker(path);
    for (auto _ : state) {
        const auto projects = QCoro::waitFor(picker.source->executor().rawQuery(
            { QStringLiteral("SELECT * FROM \"Project\" WHERE \"state\" = ?"), { 0 } }));
        const auto folders = QCoro::waitFor(picker.source->executor().rawQuery(
            { QStringLiteral("SELECT * FROM \"Folder\" WHERE \"state\" = ?"), { 0 } }));
        benchmark::DoNotOptimize(projects.size() + folders.size());
    }
}

void BM_ProjectTree100kTasks(benchmark::State &state)
{
    runProjectTree(state, syncedDatabase());
}

void BM_ProjectTree100kTasksFloor(benchmark::State &state)
{
    runFloor(state, syncedDatabase());
}

void BM_ProjectTree20kProjects(benchmark::State &state)
{
    runProjectTree(state, manyProjectsDatabase());
}

void BM_ProjectTree20kProjectsFloor(benchmark::State &state)
{
    runFloor(state, manyProjectsDatabase());
}

void BM_ContextTree(benchmark::State &state)
{
    Picker picker(syncedDatabase());
    for (auto _ : state) {
        const SelectionTree tree = QCoro::waitFor(
            GetContextSelectionDataUseCase(picker.transactions, std::nullopt, false).getTree(false, false));
        benchmark::DoNotOptimize(tree.nodes.size());
    }
}

void BM_ProjectSearchOneLetter20kProjects(benchmark::State &state)
{
    Picker picker(manyProjectsDatabase());
    for (auto _ : state) {
        const QList<SelectionListItem> found = QCoro::waitFor(
            GetProjectSelectionDataUseCase(picker.transactions).getSearchList(QStringLiteral("p")));
        benchmark::DoNotOptimize(found.size());
    }
}

} // namespace

BENCHMARK(BM_ProjectTree100kTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree100kTasksFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree20kProjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree20kProjectsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSearchOneLetter20kProjects)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
