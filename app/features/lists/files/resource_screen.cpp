/*
 * Hosts the attachment pages and registers their routes. `installFiles` adds one factory per
 * route, which turns the route's parameters into a screen. The screen stays empty until it is
 * first shown or `ensureBuilt` is called; then it creates the bloc, the page that works on it and
 * the link to the cloud downloads, and asks for the first data.
 */
#include "features/lists/files/resource_screen.h"

#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/files/dashboard_screen.h"
#include "features/lists/files/resources_bloc.h"
#include "features/lists/files/resources_list_page.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

ResourceScreen::ResourceScreen(ResourceListType listType, std::optional<QString> fileFolderUuid,
                               std::optional<QString> routeId, ResourceScreenDependencies services,
                               QWidget *parent)
    : QWidget(parent)
    , m_listType(listType)
    , m_fileFolderUuid(std::move(fileFolderUuid))
    , m_routeId(std::move(routeId))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("ResourceScreen"));
}

ResourceScreen::~ResourceScreen()
{
    // The page goes first because it was given the bloc's pointer. Left to the base class, it
    // would be destroyed only after the bloc had been disposed of.
    delete m_content;
    if (m_bloc)
        m_bloc->dispose();
}

void ResourceScreen::ensureBuilt()
{
    // The bloc doubles as the mark that the screen is built, so repeated show events neither add a
    // second layout nor connect twice.
    if (m_bloc)
        return;
    m_bloc = new ResourcesBloc(m_services.importServices, {}, m_listType, m_fileFolderUuid, m_routeId,
                               m_services.routeVisibility);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    if (m_listType == ResourceListType::all)
        m_content = new DashboardScreen(m_bloc, m_services, this);
    else
        m_content = new ResourcesListPage(m_bloc, m_services, this);
    layout->addWidget(m_content);
    if (CloudActionsBloc *cloud = m_services.cloudActions ? m_services.cloudActions() : nullptr) {
        // The name known at this moment is the baseline, so a download finished before the screen
        // was built does not trigger another read. Later state changes count only when the name
        // differs.
        m_lastDownloaded = cloud->state().lastDownloadedFileName;
        // A finished download makes a row present locally.
        connect(cloud, &CloudActionsBloc::stateChanged, this, [this, cloud] {
            if (cloud->state().lastDownloadedFileName == m_lastDownloaded)
                return;
            m_lastDownloaded = cloud->state().lastDownloadedFileName;
            m_bloc->requestData();
        });
    }
    m_bloc->requestData();
}

void ResourceScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void ResourceScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().window());
    painter.drawRoundedRect(QRectF(rect()), 24, 24);
}

void installFiles(FeatureContext &context, const ResourceScreenDependencies &services)
{
    // `context` is captured by reference because `add` runs only inside this function. The inner
    // factory is kept by the routes, so it holds its own copy of the services.
    auto add = [&context, services](const RoutePath &path, ResourceListType type) {
        context.routes().add(path, [services, type](const RouteMatch &match) {
            const QString folder = match.parameter(QStringLiteral("fileFolderUuid"));
            const QString routeId = match.parameter(QStringLiteral("routeId"));
            std::optional<QString> folderUuid;
            // For `all` the folder stays unset whatever the route carries, and the bloc derives
            // the dashboard's location from that. For the lists an empty parameter becomes none.
            if (type != ResourceListType::all)
                folderUuid = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
            return new ResourceScreen(type, folderUuid,
                                      routeId.isEmpty() ? std::nullopt : std::optional<QString>(routeId),
                                      services);
        });
    };
    add(RoutePaths::resourceDashboard, ResourceListType::all);
    add(RoutePaths::resourceFiles, ResourceListType::file);
    add(RoutePaths::resourceImages, ResourceListType::image);
    add(RoutePaths::resourceAudioRecordings, ResourceListType::audio);
}
