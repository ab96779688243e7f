#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>
#include <QtCore/QMargins>

#include <functional>
#include <optional>

class AppBloc;
class QWidget;

// What a list gives the rows of its objects: options, view builders and the row actions. The
// list-row factory fills in the defaults every list shares before it builds a row.
struct ObjectRowOptions
{
    // The row's own controls (check box, action bar) react.
    bool actionsEnabled = true;
    // Dimmed; derived from the object's state when not given.
    std::optional<bool> grayed;
    // Tasks: leave out the parent project chip.
    bool hideParent = false;
    // Tasks: this row may show the hint that a double click opens the task.
    bool showDoubleClickHint = false;
    // Tasks: the app-wide holder of the hint's flag; without it the hint is not shown.
    AppBloc *appBloc = nullptr;
    std::function<QWidget *()> titleBuilder;
    std::function<QWidget *()> footerBuilder;
    std::function<QWidget *()> extraContentBuilder;
    std::function<QMargins()> extraContentPaddingGetter;
    std::function<void()> onTap;
    std::function<void()> onComplete;
    std::function<void()> onSkip;
    std::function<void()> onFavorite;
    std::function<void()> onDelete;
    // Opens the object's editor, optionally at its memo or at its attachments.
    std::function<void(bool showMemo, bool showResources)> onEdit;
    // Tasks: the entries of the right-click menu.
    std::function<QList<PopupMenuItemData>()> onShowContextMenu;
    // Projects, contexts, folders: the entries of the right-click menu.
    QList<PopupMenuItemData> contextMenuEntries;
    // Tasks: the leading view in place of the check box (`pressed`: while the row is pressed).
    std::function<QWidget *(bool pressed)> leadingBuilder;
    // Wrap the row in a swipe row (tasks, projects, contexts).
    bool useSlidableActions = true;
};
