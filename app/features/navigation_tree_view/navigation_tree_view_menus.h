#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/navigation_tree_view/tree_item_data.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class NavigationTreeViewBloc;
class QWidget;

// The context menus of the side-bar tree's rows. The entries act on the tree's holder, the app-wide
// status holder and the editors, through the holder's services.
namespace NavigationTreeViewMenus {

// The menu of a row by its kind; empty for "no_context" and the three attachment categories.
QList<PopupMenuItemData> buildMenuItems(const TreeItemData &row, NavigationTreeViewBloc *bloc,
                                        QWidget *context);

QList<PopupMenuItemData> projectMenu(NavigationTreeViewBloc *bloc, QWidget *context, const QString &uuid,
                                     std::optional<bool> isFavorite);
QList<PopupMenuItemData> folderMenu(NavigationTreeViewBloc *bloc, QWidget *context, const QString &uuid,
                                    std::optional<bool> isFavorite);
QList<PopupMenuItemData> contextMenu(NavigationTreeViewBloc *bloc, QWidget *context, const QString &uuid,
                                     std::optional<bool> isFavorite);
QList<PopupMenuItemData> fileFolderMenu(NavigationTreeViewBloc *bloc, QWidget *context, const QString &uuid,
                                        const QString &title, std::optional<QVFileFolderType> type);

bool isSystemProject(const QString &uuid);
bool isBuiltInContext(const QString &uuid);
bool isUndeletableContext(const QString &uuid);
bool isUneditableContext(const QString &uuid);

} // namespace NavigationTreeViewMenus
