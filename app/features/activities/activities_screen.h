/*
 * Declares the activity log's screen, which takes its services at construction but makes its bloc
 * and page in buildContent(); bloc() and page() give null before that, so callers have to check or
 * wait.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/activities/activities_bloc.h"

class ListPage;

// "/activities": what the user finished, newest first, under one heading per day.
class ActivitiesScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ActivitiesScreen(ActivitiesDependencies services, QWidget *parent = nullptr);
    ~ActivitiesScreen() override;

    ActivitiesBloc *bloc() const { return m_bloc; }
    ListPage *page() const { return m_page; }

protected:
    QWidget *buildContent() override;

private:
    ActivitiesDependencies m_services;
    ActivitiesBloc *m_bloc = nullptr;
    ListPage *m_page = nullptr;
};
