#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/lists/archive/archive_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class AppBloc;
class ArchiveBloc;
class ListPage;

// The archive's list: the header "archive" above the archived folders, projects and tasks. Rows
// have no completion control and no action bar; a tap opens the object, and their menus copy or
// delete it. An empty archive shows only its header.
class ArchiveBody : public QWidget
{
    Q_OBJECT

public:
    explicit ArchiveBody(ArchiveBloc *bloc, AppBloc *appBloc, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }

    // The archive's three-entry menus.
    static QList<PopupMenuItemData> taskMenu(std::function<void()> copy, std::function<void()> remove);
    static QList<PopupMenuItemData> projectMenu(std::function<void()> copy, std::function<void()> remove);
    static QList<PopupMenuItemData> folderMenu(std::function<void()> copy, std::function<void()> remove);

private:
    QWidget *buildRow(const ListItemRef &item);

    QPointer<ArchiveBloc> m_bloc;
    ListPage *m_page;
};
