/*
 * Chooses between the light and dark themes and puts the choice into the ThemeHolder. The
 * constructor, a new system source, a change in that source and setMode() all end in apply(),
 * which works out the darkness from the mode and either sets the theme directly or blends towards
 * it. One animation object serves every transition, so apply() clears the previous run before it
 * starts another.
 */
#include "internal/app/adaptive_theme.h"

#include "core/presentation/theme/theme_holder.h"
#include "internal/app/system_color_scheme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace {

QColor lerp(const QColor &from, const QColor &to, double t)
{
    // Rounds to the nearest step and keeps the result a valid channel: from 10 to 20 at t = 0.25
    // gives 12.5, so 13.
    const auto channel = [t](int a, int b) { return qBound(0, qRound(a + (b - a) * t), 255); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

// The colours of `from` moved towards those of `to` by `t`; everything else as in `to`.
AppTheme lerp(const AppTheme &from, const AppTheme &to, double t)
{
    AppTheme theme = to;
    const auto blend = [&](QColor AppTheme::*color) { theme.*color = lerp(from.*color, to.*color, t); };
    blend(&AppTheme::scaffoldBackgroundColor);
    blend(&AppTheme::dialogBackgroundColor);
    blend(&AppTheme::appBarIconColor);
    blend(&AppTheme::dividerColor);
    blend(&AppTheme::navigationBarActionTextColor);
    const auto blendRole = [&](QColor ThemeColorScheme::*color) {
        theme.colorScheme.*color = lerp(from.colorScheme.*color, to.colorScheme.*color, t);
    };
    for (QColor ThemeColorScheme::*role :
         { &ThemeColorScheme::primary, &ThemeColorScheme::onPrimary, &ThemeColorScheme::secondary,
           &ThemeColorScheme::onSecondary, &ThemeColorScheme::error, &ThemeColorScheme::onError,
           &ThemeColorScheme::surface, &ThemeColorScheme::onSurface, &ThemeColorScheme::background,
           &ThemeColorScheme::onBackground })
        blendRole(role);
    theme.popupMenu.surfaceTint = lerp(from.popupMenu.surfaceTint, to.popupMenu.surfaceTint, t);
    theme.appColors = from.appColors.lerp(&to.appColors, t);
    return theme;
}

} // namespace

AdaptiveTheme::AdaptiveTheme(std::optional<ThemeMode> savedThemeMode, std::shared_ptr<ThemeModeStore> store,
                             QObject *parent)
    : QObject(parent)
    , m_holder(new ThemeHolder(this))
    , m_store(std::move(store))
    , m_mode(savedThemeMode.value_or(ThemeMode::dark))
    , m_transition(new QVariantAnimation(this))
{
    // Made before the application's palette replaces the platform's.
    setSystemColorScheme(new DesktopColorScheme(this));
    m_transition->setDuration(transitionMs);
    m_transition->setEasingCurve(QEasingCurve::Linear);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    // Needed for the fixed modes; in "system" mode setSystemColorScheme() has already applied the
    // theme, and applying it again gives the same one.
    apply(false);
}

bool AdaptiveTheme::systemPrefersDark()
{
    return DesktopColorScheme::platformPaletteIsDark();
}

void AdaptiveTheme::setSystemColorScheme(SystemColorScheme *source)
{
    // The former source may live on, as it is not deleted here; its changes must no longer move
    // this theme.
    if (m_system)
        m_system->disconnect(this);
    m_system = source;
    if (source)
        connect(source, &SystemColorScheme::changed, this, [this] {
            if (m_mode == ThemeMode::system)
                apply(true);
        });
    if (m_mode == ThemeMode::system)
        apply(false);
}

QCoro::Task<> AdaptiveTheme::setMode(ThemeMode mode)
{
    // The object may be destroyed while the store is writing: `self` detects that, and the local
    // `store` keeps the store alive until then. The mode changes only after the write, so a write
    // that throws leaves the old mode in effect.
    QPointer<AdaptiveTheme> self(this);
    const std::shared_ptr<ThemeModeStore> store = m_store;
    co_await store->setThemeMode(mode);
    if (!self)
        co_return;
    m_mode = mode;
    apply(true);
}

void AdaptiveTheme::apply(bool animated)
{
    // In "system" mode without a source the light theme is used.
    m_dark =
        m_mode == ThemeMode::dark || (m_mode == ThemeMode::system && m_system && m_system->prefersDark());
    const AppTheme &target = m_dark ? AppThemes::dark() : AppThemes::light();
    // Ends a running transition and drops its handlers, which hold the earlier colours. Otherwise
    // each call would add another pair and old and new handlers would set the theme in turn.
    m_transition->stop();
    m_transition->disconnect(this);
    if (!animated || m_holder->theme().isDark() == m_dark) {
        m_holder->setTheme(target);
        return;
    }
    // A copy, because each step replaces the holder's theme. A transition interrupted halfway
    // therefore continues from the blended colours on show.
    const AppTheme from = m_holder->theme();
    connect(m_transition, &QVariantAnimation::valueChanged, this,
            [this, from, &target](const QVariant &value) {
                m_holder->setTheme(lerp(from, target, value.toDouble()));
            });
    connect(m_transition, &QVariantAnimation::finished, this,
            [this, &target] { m_holder->setTheme(target); });
    m_transition->start();
}
