#pragma once

#include "features/lists/common/filtered_list_screen.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QPointer>

#include <memory>

class ArchiveBloc;
class ArchiveBody;
class ListObjectActions;

// The screen of the route "/archive": the filter column beside the archive's list (see FilteredListScreen).
// It owns its state holder, made when first shown.
class ArchiveScreen : public FilteredListScreen
{
    Q_OBJECT

public:
    explicit ArchiveScreen(ObjectListDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~ArchiveScreen() override;

    ArchiveBloc *bloc() const;
    ArchiveBody *body() const { return m_body; }

protected:
    QWidget *buildBody(QWidget *panel) override;
    int currentFilter() const override;
    QList<VNavBarButtonData> filterButtons() const override;
    QWidget *listWidget() const override;
    void requestData() override;

private:
    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<ArchiveBloc> m_bloc;
    ArchiveBody *m_body = nullptr;
};
