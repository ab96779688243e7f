#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class FavoritesBloc;
class FavoritesBody;
class ListObjectActions;
class VNavigationBar;

// The screen of the route "/favorites": in a rounded panel, the filter column (only in a window
// wider than tall; 300 wide while the navigation state shows the favourites' filters, else
// closed) beside the favourites' list. It owns its state holder, made when first shown.
class FavoritesScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int filterColumnWidth = 300;

    explicit FavoritesScreen(ObjectListDependencies dependencies,
                             std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~FavoritesScreen() override;

    void ensureBuilt();
    FavoritesBloc *bloc() const;
    FavoritesBody *body() const { return m_body; }
    // The filter column; hidden in a window taller than wide.
    QWidget *filterColumn() const { return m_filterColumn; }
    VNavigationBar *filterBar() const { return m_filterBar; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildFilterBar();
    void updateLayout();

    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<FavoritesBloc> m_bloc;
    FavoritesBody *m_body = nullptr;
    QWidget *m_filterColumn = nullptr;
    VNavigationBar *m_filterBar = nullptr;
    bool m_showFilters = true;
    int m_shownListType = -1;
};
