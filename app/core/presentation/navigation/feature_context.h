#pragma once

#include "core/presentation/desktop/d_navigation_bar_type.h"
#include "core/presentation/navigation/qv_route.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <memory>

enum class DInspectorBarType;
class NavigationBloc;
class QWidget;
class RouteMenuPresenter;

// What a feature installs into the application when it starts: the screens of its routes. The
// shell builds the route table from it; a route no feature claims shows a placeholder.
class RouteRegistry
{
public:
    // Makes `builder` the screen of `path`. A second screen for the same route is a programming
    // error and throws.
    void add(const RoutePath &path, QVRoute::ScreenBuilder builder);
    // The screen installed for the route named `name`, or an empty builder.
    QVRoute::ScreenBuilder screenOf(const QString &name) const;

private:
    QHash<QString, QVRoute::ScreenBuilder> m_screens;
};

// What the features contribute to the application: the screens of their routes and what the
// frame shows of theirs. The shell hands each feature the context once and reads it afterwards.
class FeatureContext
{
public:
    // The same function type as DNavigationBar::ContentBuilder.
    using NavigationContentBuilder =
        std::function<QWidget *(DNavigationBarType type, NavigationBloc *navigation)>;
    // The same function type as WidgetEnvironment::inspectorContent.
    using InspectorContentBuilder = std::function<QWidget *(DInspectorBarType type, QWidget *bar)>;
    // The same function types as WidgetEnvironment::listOverlay and ::gridPasteLayer.
    using ListOverlay = std::function<void(QWidget *page)>;
    using GridPasteLayer = std::function<PasteLayer(QWidget *page, std::function<void()> refresh)>;
    // Whether a user is signed in.
    using SignedInCheck = std::function<QCoro::Task<bool>()>;

    RouteRegistry &routes() { return m_routes; }
    const RouteRegistry &routes() const { return m_routes; }

    // The content of each branch's tree panel; none leaves the panels empty. Contributed once.
    void setNavigationContent(NavigationContentBuilder builder);
    const NavigationContentBuilder &navigationContent() const { return m_navigationContent; }
    // The content of every inspector panel; none leaves the panels empty. Contributed once.
    void setInspectorContent(InspectorContentBuilder builder);
    const InspectorContentBuilder &inspectorContent() const { return m_inspectorContent; }
    // What every list page shows over its rows, and the paste layer of the pages of tiles; none:
    // nothing. Each contributed once.
    void setListOverlay(ListOverlay overlay);
    const ListOverlay &listOverlay() const { return m_listOverlay; }
    void setGridPasteLayer(GridPasteLayer layer);
    const GridPasteLayer &gridPasteLayer() const { return m_gridPasteLayer; }

    // The date-time picker's entries, filled by its feature. Features keep the pointer and call
    // through it, so the order in which features are installed does not matter.
    std::shared_ptr<DateTimePickers> dateTimePickers() const { return m_dateTimePickers; }

    // What rows open: each feature fills the handlers it provides (the editors their kind's
    // opener), each once. The shell hands the same object to the windows it builds, so the order
    // in which features are installed does not matter.
    RowActionHandlers &rowActions() { return *m_rowActions; }
    std::shared_ptr<const RowActionHandlers> rowActionHandlers() const { return m_rowActions; }
    // Makes `opener` the editor of objects of `type`. A second editor of a kind throws.
    void setEditorOpener(QVObjectType type, RowActionHandlers::EditorHandler opener);
    // The dates row under task and project rows; none: a plain text. Contributed once.
    void setDatesRow(DatesRowFactory factory);
    const DatesRowFactory &datesRow() const { return m_datesRow; }
    // What the redirect of the sign-in and registration routes asks; none: nobody is signed in.
    // Contributed once.
    void setSignedInCheck(SignedInCheck check);
    const SignedInCheck &signedInCheck() const { return m_signedInCheck; }
    // The app bar's menu of the current route; none: the button opens nothing. Contributed once.
    void setRouteMenu(std::shared_ptr<RouteMenuPresenter> menu);
    const std::shared_ptr<RouteMenuPresenter> &routeMenu() const { return m_routeMenu; }

private:
    RouteRegistry m_routes;
    NavigationContentBuilder m_navigationContent;
    InspectorContentBuilder m_inspectorContent;
    ListOverlay m_listOverlay;
    GridPasteLayer m_gridPasteLayer;
    DatesRowFactory m_datesRow;
    SignedInCheck m_signedInCheck;
    std::shared_ptr<RouteMenuPresenter> m_routeMenu;
    std::shared_ptr<DateTimePickers> m_dateTimePickers = std::make_shared<DateTimePickers>();
    std::shared_ptr<RowActionHandlers> m_rowActions = std::make_shared<RowActionHandlers>();
};
