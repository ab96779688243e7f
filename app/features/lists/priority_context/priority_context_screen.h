#pragma once

#include "features/lists/priority_context/priority_context_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ListObjectActions;
class PriorityContextBloc;
class PriorityContextBody;

// The screen of the route "priority_context" (/priority_context/<routeId>): the priority matrix
// over the work without a priority. It owns its state holder, made with the screen's content when
// the screen is first shown.
class PriorityContextScreen : public QWidget
{
    Q_OBJECT

public:
    PriorityContextScreen(std::optional<QString> routeId, PriorityContextDependencies dependencies,
                          std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~PriorityContextScreen() override;

    void ensureBuilt();
    PriorityContextBloc *bloc() const;
    PriorityContextBody *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_routeId;
    PriorityContextDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<PriorityContextBloc> m_bloc;
    PriorityContextBody *m_body = nullptr;
};
