#include "internal/root_view.h"

#include "core/common/qv_exception.h"
#include "core/presentation/app/application.h"
#include "internal/app_routes.h"
#include "internal/timer_wiring.h"

#include <QtWidgets/QVBoxLayout>

RootView::RootView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RootView"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

Application *RootView::showApplication(std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding)
{
    if (m_application)
        throw QVException(QStringLiteral("The application is shown already"));
    m_application = new Application(AppRoutes::branches(), savedThemeMode, needsShowOnboarding, this);
    layout()->addWidget(m_application);
    TimerWiring::attach(*m_application);
    m_application->setFocus();
    Q_EMIT applicationShown();
    return m_application;
}
