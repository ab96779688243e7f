#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class ListObjectActions;
class VornBoxBloc;
class VornBoxBody;

// The screen of the route "/vorn_box": the inbox's list in a rounded panel. It owns its state
// holder, made when the screen is first shown.
class VornBoxScreen : public QWidget
{
    Q_OBJECT

public:
    explicit VornBoxScreen(ObjectListDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~VornBoxScreen() override;

    void ensureBuilt();
    VornBoxBloc *bloc() const;
    VornBoxBody *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<VornBoxBloc> m_bloc;
    VornBoxBody *m_body = nullptr;
};
