/*
 * Builds the application inside the main window's content widget and connects the app-wide
 * features to it. The order in showApplication matters: what the application takes while it is
 * built is prepared first, what needs the finished application is attached afterwards, and the
 * signal comes last.
 */
#include "internal/root_view.h"

#include "core/common/qv_exception.h"
#include "core/domain/sync/sync_config.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/widgets/widget_environment.h"
#include "internal/app/app_pull_to_refresh_source.h"
#include "internal/app/application.h"
#include "internal/app/program_application.h"
#include "internal/app_features.h"
#include "internal/desktop/create_button.h"
#include "internal/file_drop_wiring.h"
#include "internal/files_wiring.h"
#include "internal/menus/edit_dialogs_helper.h"
#include "internal/object_status_wiring.h"
#include "internal/search_wiring.h"
#include "internal/service_locator.h"
#include "internal/timer_wiring.h"
#include "internal/update_wiring.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The config is taken by value so that the coroutine keeps it alive until the answer arrives; the
// caller's pointer is a temporary.
QCoro::Task<bool> isSyncEnabled(std::shared_ptr<SyncConfig> config)
{
    co_return co_await config->isSyncEnabled();
}

} // namespace

RootView::RootView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RootView"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

RootView::~RootView() = default;

Application *RootView::showApplication(std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding,
                                       ServiceLocator &locator)
{
    // Checked before anything is changed, so a refused second call leaves the shown application as
    // it was.
    if (m_application)
        throw QVException(QStringLiteral("The application is shown already"));
    // Carried before the application builds its first lists, which take it when they are shown.
    m_refreshSource = std::make_shared<AppPullToRefreshSource>(AppPullToRefreshSource::Dependencies {
        .isSyncEnabled = [&locator] { return isSyncEnabled(locator.get<SyncConfig>()); },
        .openSyncSettings =
            [shown = ProgramApplication::of(locator)] {
                // There may be no router at the time of the call, and the request is then dropped.
                if (AppRouter *router = shown->router())
                    router->go(QStringLiteral("/sync_settings"));
            },
    });
    WidgetEnvironment::carry(this, { .refresh = m_refreshSource });
    auto features = std::make_shared<FeatureContext>();
    // The features are filled in before the application receives the pointer, so it never sees an
    // empty set.
    AppFeatures::install(*features, locator);
    m_application = new Application(std::move(features), savedThemeMode, needsShowOnboarding, this);
    // The AppBloc belongs to the application's providers, so the source can be attached only after
    // the application is built, though it was carried earlier.
    m_refreshSource->attach(m_application->providers().read<AppBloc>());
    layout()->addWidget(m_application);
    TimerWiring::attach(*m_application);
    ObjectStatusWiring::attach(*m_application);
    SearchWiring::attach(*m_application);
    UpdateWiring::attach(*m_application);
    FileDropWiring::attach(*m_application, locator);
    FilesWiring::attach(*m_application);
    CreateButton::setMenuOpener(
        [menu = EditDialogsHelper::ofProgram(locator)](QWidget *anchor, const QString &location) {
            menu->showFor(anchor, location);
        });
    m_application->setFocus();
    // Emitted after all wiring, so listeners find an application that is ready to use.
    Q_EMIT applicationShown();
    return m_application;
}
