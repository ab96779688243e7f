#pragma once

#include "features/lists/common/filtered_list_screen.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>

#include <memory>

class FavoritesBloc;
class FavoritesBody;
class ListObjectActions;

// The screen of the route "/favorites": the filter column beside the favourites' list (see
// FilteredListScreen). It owns its state holder, made when first shown.
class FavoritesScreen : public FilteredListScreen
{
    Q_OBJECT

public:
    explicit FavoritesScreen(ObjectListDependencies dependencies,
                             std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~FavoritesScreen() override;

    FavoritesBloc *bloc() const;
    FavoritesBody *body() const { return m_body; }

protected:
    QWidget *buildBody(QWidget *panel) override;
    int currentFilter() const override;
    QList<VNavBarButtonData> filterButtons() const override;
    QWidget *listWidget() const override;
    void requestData() override;

private:
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<FavoritesBloc> m_bloc;
    FavoritesBody *m_body = nullptr;
};
