/*
 * Wraps an icon button whose press goes to the given action or, failing that, to the route menu
 * presenter of the widget environment. The icon colour depends on the theme, so it is set at
 * construction and computed again through the theme subscription.
 */
#include "core/presentation/widgets/qv_popup_menu_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/qv_icon_button.h"
#include "core/presentation/widgets/route_menu_presenter.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtWidgets/QBoxLayout>

QVPopupMenuButton::QVPopupMenuButton(std::function<void(QWidget *)> action, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_button(new QVIconButton(UiIcons::dragIndicator(), ui::themed(this, 0xFFFFFFFF, 0xFF000000), 24, 8,
                                [this] { press(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setFixedSize(m_button->size());
    // The button has no text, so assistive technology gets its name from here.
    m_button->tapArea()->setAccessibleName(translate(QStringLiteral("additional_options_title")));
    ThemeHolder::follow(this, [this] { m_button->setIconColor(ui::themed(this, 0xFFFFFFFF, 0xFF000000)); });
}

void QVPopupMenuButton::press()
{
    if (m_action) {
        m_action(this);
        return;
    }
    // The environment is asked at the time of the press, and the shared pointer keeps the
    // presenter alive during the call. With neither action nor presenter, a press does nothing.
    if (const std::shared_ptr<RouteMenuPresenter> presenter = WidgetEnvironment::of(this).routeMenu)
        presenter->showCurrentRouteMenu(this);
}
