#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class FoldersBloc;
class FoldersBody;
class ListObjectActions;

// The screen of the route "folder" (/folder/<uuid>/<routeId>): one folder's subfolders and
// projects under its header, with the folder's inspector panel on the right while switched on. It
// owns its state holder, made with the screen's content when the screen is first shown; the folder
// it shows never changes.
class FoldersScreen : public QWidget
{
    Q_OBJECT

public:
    FoldersScreen(std::optional<QString> folderUuid, std::optional<QString> routeId,
                  ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                  QWidget *parent = nullptr);
    ~FoldersScreen() override;

    void ensureBuilt();
    FoldersBloc *bloc() const;
    FoldersBody *body() const { return m_body; }
    const std::optional<QString> &folderUuid() const { return m_folderUuid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::optional<QString> m_folderUuid;
    std::optional<QString> m_routeId;
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<FoldersBloc> m_bloc;
    FoldersBody *m_body = nullptr;
};

// The screen of the route "projects": the root level of the folder tree.
class RootFoldersScreen : public FoldersScreen
{
    Q_OBJECT

public:
    explicit RootFoldersScreen(ObjectListDependencies dependencies,
                               std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
};
