/*
 * Fills in the services the assistant works with, from the program's service locator. The
 * settings, repository and change notifier are looked up at once; the other entries are closures
 * that look up or act only when called, so they see the state of that moment. Those that capture
 * `locator` hold a reference, so the locator must outlive the returned structure and its copies.
 * Navigation goes through the shared ProgramApplication, which may have no router yet.
 */
#include "internal/ai_wiring.h"

#include "core/common/device_settings.h"
#include "core/common/server_time_diff_source.h"
#include "core/domain/ai/ai_client.h"
#include "core/domain/repository/ai_dialog_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "internal/app/program_application.h"
#include "internal/file_drop_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>

namespace {

// The clock lives in the coroutine's frame, so it lasts until `now()` has answered, after the
// calling closure has returned.
QCoro::Task<QDateTime> serverNow(std::shared_ptr<ServerTimeDiffSource> difference)
{
    const ServerClock clock(std::move(difference));
    co_return co_await clock.now();
}

// Both parameters are taken by value: they must belong to the coroutine, since the use case runs
// across a suspension.
QCoro::Task<> importFile(FileImportDependencies imports, PlatformFileData file)
{
    SaveFilesUsecase usecase(std::move(imports));
    usecase.files = { std::move(file) };
    usecase.fileType = AttachedFileType::file;
    co_await usecase.exec();
}

} // namespace

AiDependencies AiWiring::services(ServiceLocator &locator)
{
    AiDependencies services { .settings = locator.get<AppSettings>(),
                              .deviceSettings = locator.get<DeviceSettings>(),
                              .repository = locator.get<AiDialogRepository>(),
                              .changes = locator.get<DataChangeNotifier>() };
    services.client = [&locator] { return locator.get<AiClient>(); };
    services.isConfigured = [&locator] { return locator.get<AiConfiguration>()->isConfigured(); };
    services.correctedNow = [&locator] { return serverNow(locator.get<ServerTimeDiffSource>()); };
    services.temporaryFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); };
    services.importFile = [&locator](PlatformFileData file) {
        return importFile(FileDropWiring::importServices(locator), std::move(file));
    };
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.goBranchAndPush = [shown](QString location) {
        return BuildContextExt::goBranchAndPush(shown->navigation(), std::move(location));
    };
    services.push = [shown](QString location) {
        // This closure is a temporary, gone before the push ends, so it captures nothing and gets
        // the router and location as parameters, which the coroutine keeps. Without a router the
        // result is an invalid QVariant.
        return [](QPointer<AppRouter> router, QString at) -> QCoro::Task<QVariant> {
            if (!router)
                co_return QVariant();
            co_return co_await router->push(std::move(at));
        }(shown->router(), std::move(location));
    };
    services.pop = [shown](QVariant result) {
        if (AppRouter *router = shown->router())
            router->pop(result);
    };
    return services;
}
