#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/trash_bin/trash_bin_dependencies.h"

#include <QtCore/QPointer>

class ListPage;
class TrashBinBloc;

// "/trash_bin": the deleted objects under one heading per day; a tap offers to restore the row.
class TrashBinScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit TrashBinScreen(TrashBinDependencies services, QWidget *parent = nullptr);
    ~TrashBinScreen() override;

    TrashBinBloc *bloc() const { return m_bloc; }
    ListPage *page() const { return m_page; }

protected:
    QWidget *buildContent() override;

private:
    TrashBinDependencies m_services;
    TrashBinBloc *m_bloc = nullptr;
    ListPage *m_page = nullptr;
};
