#pragma once

#include "core/domain/settings/theme_mode_store.h"
#include "internal/app/application.h"
#include "internal/service_locator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class AppPullToRefreshSource;

// The content of the main window: empty while the application starts, then the application.
class RootView : public QWidget
{
    Q_OBJECT

public:
    explicit RootView(QWidget *parent = nullptr);
    ~RootView() override;

    // Shows the application with the theme mode the user chose last and the first screen the
    // onboarding flag asks for, carrying the pull-to-refresh source of its lists. Its features are
    // installed over the program's services in `locator`, which outlives the view. Once only.
    Application *showApplication(std::optional<ThemeMode> savedThemeMode, bool needsShowOnboarding,
                                 ServiceLocator &locator = ServiceLocator::instance());
    Application *application() const { return m_application; }

Q_SIGNALS:
    void applicationShown();

private:
    QPointer<Application> m_application;
    std::shared_ptr<AppPullToRefreshSource> m_refreshSource;
};
