#pragma once

#include "core/presentation/widgets/lists/dates_row_input.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

enum class DInspectorBarType;
class AppScreenNavigation;
class CloudTransferSource;
class DialogEnvironment;
class NavigationBloc;
class PullToRefreshSource;
class VideoThumbnailService;
class QWidget;
class RouteMenuPresenter;
struct RowActionHandlers;

// The in-app clipboard's paste button over a page of tiles: whether it shows now, and the button.
struct PasteLayer
{
    std::function<bool()> canPaste;
    std::function<QWidget *()> buttonBuilder;
};

// What the widgets of a window share and would otherwise each find through a process-wide lookup.
// The shell carries one on a top widget; a list or a screen takes what it needs once, by walking its
// parents when it is shown, and hands it on to its parts, so that no row or button looks anything up.
struct WidgetEnvironment
{
    // The sound, hint switch and icon of the standard message dialogs; none: no sound, the classic icon.
    std::shared_ptr<DialogEnvironment> dialogs;
    // What a pull of a list asks to refresh; none while lists cannot be pulled.
    std::shared_ptr<PullToRefreshSource> refresh;
    // The downloads and uploads of attachments under way; none: nothing is being transferred.
    std::shared_ptr<CloudTransferSource> transfers;
    // The app-wide navigation state holder, which follows the router; none: opening a route does
    // nothing.
    QPointer<NavigationBloc> navigation;
    // What a screen's back action needs of the router; none: there is never a task view to reopen.
    std::shared_ptr<AppScreenNavigation> screenNavigation;
    // Shows the menu of the current route; none: the app bar's menu button without an action does
    // nothing.
    std::shared_ptr<RouteMenuPresenter> routeMenu;
    // What makes the still pictures of videos; none: a video without a thumbnail made earlier shows
    // the placeholder icon.
    std::shared_ptr<VideoThumbnailService> videoThumbnails;
    // Fills an inspector panel of a kind, as a child of the panel (the inspector pane); none: the
    // panels stay empty.
    std::function<QWidget *(DInspectorBarType type, QWidget *bar)> inspectorContent;
    // Adds what every list page shows over its rows (the clipboard's paste buttons) to `page` when
    // it is first shown; none: nothing.
    std::function<void(QWidget *page)> listOverlay;
    // The paste layer of a page of tiles whose own options leave it out, asked when the page is
    // first shown; `refresh` asks the layer again. None: no paste layer.
    std::function<PasteLayer(QWidget *page, std::function<void()> refresh)> gridPasteLayer;
    // What the rows of the window's lists open (ListRowActions); none: they open nothing but the
    // routes of `navigation`.
    std::shared_ptr<const RowActionHandlers> rowActions;
    // The dates row under the task and project rows of the window's lists, taken when a row is
    // placed; none: a plain text in the colour of the dates' status stands in.
    DatesRowFactory datesRow;

    // Carries `environment` on `widget` for itself and every widget below it, in place of what it
    // carried before.
    static void carry(QWidget *widget, WidgetEnvironment environment);
    // What `widget` and its ancestors carry: each part from the nearest carrier that sets it (a new
    // part is added to the merge in `of` too); an empty environment when none carries one.
    static WidgetEnvironment of(const QWidget *widget);
    // `inner` with each part it leaves empty taken from `outer`.
    static WidgetEnvironment merged(WidgetEnvironment inner, const WidgetEnvironment &outer);
};
