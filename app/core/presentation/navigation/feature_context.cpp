/*
 * Collects what the features install and refuses a second claim to a slot that is filled. Each
 * setter checks before it stores and throws QVException on a repeat, so the first contribution
 * stays in place. The single slots are tested for holding something, so an empty function does not
 * occupy one; screens and editors are tested by key, so there even an empty one does.
 */
#include "core/presentation/navigation/feature_context.h"

#include "core/common/qv_exception.h"

void RouteRegistry::add(const RoutePath &path, QVRoute::ScreenBuilder builder)
{
    if (m_screens.contains(path.name()))
        throw QVException(QStringLiteral("Two screens for the route %1").arg(path.name()));
    m_screens.insert(path.name(), std::move(builder));
}

QVRoute::ScreenBuilder RouteRegistry::screenOf(const QString &name) const
{
    // An unknown name yields a default-constructed builder and adds no entry, so the result has to
    // be tested before it is called.
    return m_screens.value(name);
}

void FeatureContext::setNavigationContent(NavigationContentBuilder builder)
{
    if (m_navigationContent)
        throw QVException(QStringLiteral("Two contents for the tree panels"));
    m_navigationContent = std::move(builder);
}

void FeatureContext::setInspectorContent(InspectorContentBuilder builder)
{
    if (m_inspectorContent)
        throw QVException(QStringLiteral("Two contents for the inspector panels"));
    m_inspectorContent = std::move(builder);
}

void FeatureContext::setListOverlay(ListOverlay overlay)
{
    if (m_listOverlay)
        throw QVException(QStringLiteral("Two overlays for the list pages"));
    m_listOverlay = std::move(overlay);
}

void FeatureContext::setGridPasteLayer(GridPasteLayer layer)
{
    if (m_gridPasteLayer)
        throw QVException(QStringLiteral("Two paste layers for the pages of tiles"));
    m_gridPasteLayer = std::move(layer);
}

void FeatureContext::setEditorOpener(QVObjectType type, RowActionHandlers::EditorHandler opener)
{
    // The handlers object is shared with the holders of rowActionHandlers(), so an editor added
    // after they took the pointer still reaches them.
    if (m_rowActions->editors.contains(type))
        throw QVException(QStringLiteral("Two editors for the object kind %1").arg(static_cast<int>(type)));
    m_rowActions->editors.insert_or_assign(type, std::move(opener));
}

void FeatureContext::setDatesRow(DatesRowFactory factory)
{
    if (m_datesRow)
        throw QVException(QStringLiteral("Two dates rows for the task and project rows"));
    m_datesRow = std::move(factory);
}

void FeatureContext::setSignedInCheck(SignedInCheck check)
{
    if (m_signedInCheck)
        throw QVException(QStringLiteral("Two checks of whether a user is signed in"));
    m_signedInCheck = std::move(check);
}

void FeatureContext::setRouteMenu(std::shared_ptr<RouteMenuPresenter> menu)
{
    if (m_routeMenu)
        throw QVException(QStringLiteral("Two menus of the current route"));
    m_routeMenu = std::move(menu);
}
