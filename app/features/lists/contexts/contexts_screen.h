#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ContextsBloc;
class ContextsBody;
class ListObjectActions;

// The screen of one level of the context tree: the route "context" for the context `contextUuid`
// (the colour group is the context "color"), or the root when there is none. It owns its state
// holder and body, made when the screen is first shown and kept for its life.
class ContextsScreen : public QWidget
{
    Q_OBJECT

public:
    ContextsScreen(std::optional<QString> contextUuid, std::optional<QString> routeId,
                   ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                   QWidget *parent = nullptr);
    ~ContextsScreen() override;

    void ensureBuilt();
    ContextsBloc *bloc() const;
    ContextsBody *body() const { return m_body; }
    const std::optional<QString> &contextUuid() const { return m_contextUuid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_contextUuid;
    std::optional<QString> m_routeId;
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<ContextsBloc> m_bloc;
    ContextsBody *m_body = nullptr;
};

// The screen of the route "/contexts": the root level of the context tree.
class RootContextsScreen : public ContextsScreen
{
    Q_OBJECT

public:
    explicit RootContextsScreen(ObjectListDependencies dependencies,
                                std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
};
