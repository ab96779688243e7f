/*
 * Builds the page that offers registration and login. Its two buttons do nothing but push a route
 * through the navigation callback, so the page needs no bloc and keeps no state. The content is a
 * column of fixed width held at the top left, and the login button gets its colours from the
 * current theme.
 */
#include "features/auth/your_account_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_text_field.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

YourAccountScreen::YourAccountScreen(AuthDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

// Returns a widget without a parent for the base class to place; the column and its contents hang
// below it.
QWidget *YourAccountScreen::buildContent()
{
    auto *body = new QWidget;
    auto *column = new QWidget(body);
    // With margins of 24 on both sides, 438 leaves 390 pixels for the title, the hint and the
    // buttons.
    column->setFixedWidth(438);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(24, 24, 24, 0);
    rows->setSpacing(20);
    auto *title = new ShrinkingLabel(translate(QStringLiteral("your_account_title")),
                                     TextStyle { .size = 32, .weight = 700 }, 12, column);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(title);
    auto *hint = new QLabel(translate(QStringLiteral("account_hint")), column);
    // Starts from the label's own font, so only the size and the weight change and the family
    // stays.
    QFont font = hint->font();
    font.setPixelSize(15);
    font.setBold(true);
    hint->setFont(font);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows->addWidget(hint);
    // Makes a click handler for one route. The location is captured by value because the handler
    // runs long after this function has returned, and the callback is checked at the click, so
    // without `push` a press does nothing.
    const auto open = [this](QString location) {
        return [this, location] {
            if (m_services.push)
                m_services.push(location);
        };
    };
    m_registration = new AuthButton(translate(QStringLiteral("registration_title")).toUpper(),
                                    open(QStringLiteral("/registration")), column);
    rows->addWidget(m_registration);
    m_login = new AuthButton(translate(QStringLiteral("login_title")).toUpper(),
                             open(QStringLiteral("/login")), column);
    // The secondary style: the fill of the account fields with the title in the accent colour.
    ThemeHolder::follow(m_login, [this] {
        // Colours are looked up anew whenever this runs, so a change of theme does not leave old
        // ones on the button.
        m_login->setBackgroundColor(AuthTextField::fillColor(ui::isDarkMode(m_login)));
        m_login->setTextStyle(
            TextStyle { .size = 14, .weight = 600, .color = ui::appColors(m_login).accentColor });
    });
    rows->addWidget(m_login);
    // Takes up the spare height below the buttons, which keeps the rows together at the top.
    rows->addStretch(1);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    // Takes up the spare width, so the column stays at the left edge when the window grows.
    layout->addStretch(1);
    return body;
}
