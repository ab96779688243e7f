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
#include "internal/app/shell_navigation.h"
#include "internal/file_drop_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>

AiDependencies AiWiring::services()
{
    AiDependencies services { .settings = locate<AppSettings>(),
                              .deviceSettings = locate<DeviceSettings>(),
                              .repository = locate<AiDialogRepository>(),
                              .changes = locate<DataChangeNotifier>() };
    services.client = [] { return locate<AiClient>(); };
    services.isConfigured = [] { return locate<AiConfiguration>()->isConfigured(); };
    services.correctedNow = []() -> QCoro::Task<QDateTime> {
        const ServerClock clock(locate<ServerTimeDiffSource>());
        co_return co_await clock.now();
    };
    services.temporaryFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); };
    services.importFile = [](PlatformFileData file) -> QCoro::Task<> {
        SaveFilesUsecase usecase(FileDropWiring::importServices());
        usecase.files = { std::move(file) };
        usecase.fileType = AttachedFileType::file;
        co_await usecase.exec();
    };
    services.goBranchAndPush = [](QString location) {
        return BuildContextExt::goBranchAndPush(ShellNavigation::navigation(), std::move(location));
    };
    services.push = [](QString location) -> QCoro::Task<QVariant> {
        const QPointer<AppRouter> router(ShellNavigation::router());
        if (!router)
            co_return QVariant();
        co_return co_await router->push(std::move(location));
    };
    services.pop = [](QVariant result) {
        if (AppRouter *router = ShellNavigation::router())
            router->pop(result);
    };
    return services;
}
