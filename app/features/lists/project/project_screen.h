#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class ListObjectActions;
class ProjectBloc;
class ProjectBody;

// The screen of the route "project" (/project/<uuid>/<routeId>): one project's tasks under its
// header, with the project's inspector panel on the right while switched on. It owns its state
// holder, made with the screen's content when the screen is first shown; the project it shows
// never changes.
class ProjectScreen : public QWidget
{
    Q_OBJECT

public:
    ProjectScreen(QString projectUuid, std::optional<QString> routeId, ObjectListDependencies dependencies,
                  std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~ProjectScreen() override;

    void ensureBuilt();
    ProjectBloc *bloc() const;
    ProjectBody *body() const { return m_body; }
    const QString &projectUuid() const { return m_projectUuid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_projectUuid;
    std::optional<QString> m_routeId;
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<ProjectBloc> m_bloc;
    ProjectBody *m_body = nullptr;
};
