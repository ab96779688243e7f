/*
 * Assembles a screen from the answers of its virtual methods and paints its background. The work
 * happens once, in ensureBuilt, with m_content serving as the mark that it is done. A theme change
 * after that goes through applyBackground, while painting asks for the colour afresh.
 * handleBackRequest deals with open dialogs first and with the shell's back-navigation record
 * second.
 */
#include "core/presentation/widgets/app_screen.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/app_screen_navigation.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_panel.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

AppScreen::AppScreen(QWidget *parent)
    : QWidget(parent)
{
    // The screen's own colour is not known while it is constructed: `ensureBuilt` applies it first.
    ThemeHolder::follow(this, [this] {
        // Virtual calls made during the base constructor reach AppScreen's own version, not the
        // derived screen's.
        if (m_content)
            applyBackground();
    });
}

std::optional<QColor> AppScreen::scaffoldBackgroundColor(bool) const
{
    return std::nullopt;
}

QColor AppScreen::backgroundColor() const
{
    const bool dark = ThemeHolder::of(this).isDark();
    return scaffoldBackgroundColor(dark).value_or(QColor::fromRgba(dark ? 0xFF1E2021 : 0xFFEEEEEE));
}

void AppScreen::applyBackground()
{
    // Changing a copy of the current palette leaves its other roles as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, backgroundColor());
    setPalette(palette);
    update();
}

void AppScreen::ensureBuilt()
{
    if (m_content)
        return;
    // The frame does not place this widget, so it is released again; deleteLater destroys it once
    // control is back in the event loop.
    if (QWidget *trailing = navBarTrailingBuilder())
        trailing->deleteLater();
    applyBackground();

    m_content = buildContent();
    QWidget *body = m_content;
    if (useScrollView()) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(m_content);
        // This must come after setWidget, which turns the content's automatic background fill on.
        // With it off here and on the viewport, the colour painted by the screen shows through.
        m_content->setAutoFillBackground(false);
        body = scroll;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (useRoundedView()) {
        layout->setContentsMargins(0, 0, 8, 0);
        body = new RoundedPanel(body);
    }
    layout->addWidget(body);
}

void AppScreen::showEvent(QShowEvent *)
{
    ensureBuilt();
}

void AppScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}

QCoro::Task<bool> AppScreen::handleBackRequest()
{
    RootNavigator *navigator = RootNavigator::of(this);
    if (navigator->canPop()) {
        navigator->pop();
        co_return false;
    }
    // The local shared pointer keeps the navigation object alive for the rest of the method.
    const std::shared_ptr<AppScreenNavigation> navigation = WidgetEnvironment::of(this).screenNavigation;
    if (!navigation)
        co_return true;
    const std::optional<BackNavigationData> record = navigation->backNavigationData();
    if (!record)
        co_return true;
    // A record made at depth 2 matches when the stack holds 3 pages, since 3 - 1 = 2. At another
    // depth the record is kept for a later request.
    if (navigation->pageStackDepth() - 1 == record->stackDepth) {
        navigation->showTaskViewDialog(this, record->openedDate, record->taskUuid);
        navigation->clearBackNavigationData();
    }
    co_return true;
}

std::optional<QColor> DesktopRoundedAppScreen::scaffoldBackgroundColor(bool isDark) const
{
    return QColor::fromRgba(isDark ? 0xFF1E2021 : 0xFFFFFFFF);
}
