#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ListObjectActions;
class NoContextBloc;
class NoContextBody;

// The screen of the route "/no_context": the tasks without context. It owns its state holder,
// made when the screen is first shown.
class NoContextScreen : public QWidget
{
    Q_OBJECT

public:
    NoContextScreen(std::optional<QString> routeId, ObjectListDependencies dependencies,
                    std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~NoContextScreen() override;

    void ensureBuilt();
    NoContextBloc *bloc() const;
    NoContextBody *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_routeId;
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<NoContextBloc> m_bloc;
    NoContextBody *m_body = nullptr;
};
