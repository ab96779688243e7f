#pragma once

#include "core/presentation/widgets/app_screen.h"

#include <QtCore/QPointer>

class SearchBloc;

// "/search": the results of the app-wide search, whose text is typed into the app bar.
class SearchScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit SearchScreen(SearchBloc *bloc, QWidget *parent = nullptr);

protected:
    QWidget *buildContent() override;

private:
    QPointer<SearchBloc> m_bloc;
};
