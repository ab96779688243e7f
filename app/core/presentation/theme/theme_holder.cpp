/*
 * Stores the current theme, mirrors it into the application palette and lets widgets find it
 * through their window. A holder is attached to a window as a dynamic property; lookups climb from
 * window to owner until a live holder turns up, and otherwise end at the dark theme. Widgets that
 * keep copies of colours register a callback, which runs at once, on each theme change and when a
 * different holder comes to reach them.
 */
#include "core/presentation/theme/theme_holder.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

namespace {

constexpr const char *holderProperty = "qvThemeHolder";

// Keeps a widget's kept colours in step with the holder that reaches it.
class ThemeFollower : public QObject
{
public:
    // The follower is a child of the widget and so is deleted with it. The callback runs once here
    // whatever attach returns, so the widget starts with the right colours.
    ThemeFollower(QWidget *widget, std::function<void()> apply)
        : QObject(widget)
        , m_widget(widget)
        , m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
        attach();
        m_apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            // Each of these events can come after the widget has landed in another window; attach
            // returns false if the holder is still the same, which keeps repeated shows from
            // running the callback again.
            case QEvent::ParentChange:
            case QEvent::Polish:
            case QEvent::Show:
                if (attach())
                    m_apply();
                break;
            default:
                break;
            }
        }
        // The event is only observed and still goes on to the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    // Listens to the holder that now reaches the widget; true when that is another holder.
    bool attach()
    {
        ThemeHolder *holder = ThemeHolder::holderOf(m_widget);
        // On the first call both pointers may be null, and m_attached tells that apart from a
        // lookup already made.
        if (holder == m_holder && m_attached)
            return false;
        QObject::disconnect(m_changed);
        QObject::disconnect(m_destroyed);
        m_holder = holder;
        m_attached = true;
        if (holder) {
            m_changed = connect(holder, &ThemeHolder::themeChanged, this, [this] { m_apply(); });
            // The widget falls back to the default theme.
            m_destroyed = connect(holder, &QObject::destroyed, this, [this] { m_apply(); });
        }
        return true;
    }

    QWidget *m_widget;
    std::function<void()> m_apply;
    QPointer<ThemeHolder> m_holder;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
    bool m_attached = false;
};

} // namespace

// Starts dark without touching the application palette, which changes only with setTheme.
ThemeHolder::ThemeHolder(QObject *parent)
    : QObject(parent)
    , m_theme(AppThemes::dark())
{ }

void ThemeHolder::setTheme(const AppTheme &theme)
{
    m_theme = theme;
    applyPalette();
    // Sent last, so a callback that calls of already reads the new theme.
    Q_EMIT themeChanged();
}

void ThemeHolder::carry(QWidget *widget)
{
    // The property belongs to the window the widget is in at this moment. The pointer is wrapped
    // as QPointer<QObject>, and holderOf must read it back as that same type.
    widget->window()->setProperty(holderProperty, QVariant::fromValue(QPointer<QObject>(this)));
}

ThemeHolder *ThemeHolder::holderOf(const QWidget *widget)
{
    // Only windows carry a holder (a lookup per window, not per widget: painting asks often); a window
    // that carries none asks the widget that owns it.
    for (const QWidget *window = widget ? widget->window() : nullptr; window;) {
        const QVariant value = window->property(holderProperty);
        if (value.isValid())
            if (auto *holder = qobject_cast<ThemeHolder *>(value.value<QPointer<QObject>>().data()))
                return holder;
        // For a dialog opened from a page, this is the page, whose window is looked at next; a
        // window without a parent ends the loop.
        const QWidget *owner = window->parentWidget();
        window = owner ? owner->window() : nullptr;
    }
    return nullptr;
}

const AppTheme &ThemeHolder::of(const QWidget *widget)
{
    if (const ThemeHolder *holder = holderOf(widget))
        return holder->m_theme;
    return AppThemes::dark();
}

void ThemeHolder::follow(QWidget *widget, std::function<void()> apply)
{
    new ThemeFollower(widget, std::move(apply));
}

void ThemeHolder::applyPalette() const
{
    // A palette needs a GUI application; with a plain core application, or none, the theme is
    // still stored and announced.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const AppColors &colors = m_theme.appColors;
    QPalette palette;
    palette.setColor(QPalette::Window, m_theme.scaffoldBackgroundColor);
    palette.setColor(QPalette::WindowText, colors.contrastTextColor);
    palette.setColor(QPalette::Base, m_theme.colorScheme.surface);
    palette.setColor(QPalette::AlternateBase, colors.panelBackgroundColor);
    palette.setColor(QPalette::Text, colors.contrastTextColor);
    palette.setColor(QPalette::Button, colors.panelBackgroundColor);
    palette.setColor(QPalette::ButtonText, colors.contrastTextColor);
    palette.setColor(QPalette::Highlight, colors.accentColor);
    // Selected text lies on the accent colour, so it takes the role meant for that: white in the
    // light theme, black in the dark one.
    palette.setColor(QPalette::HighlightedText, m_theme.colorScheme.onPrimary);
    palette.setColor(QPalette::Link, colors.accentColor);
    palette.setColor(QPalette::LinkVisited, colors.accentColor);
    palette.setColor(QPalette::ToolTipBase, m_theme.dialogBackgroundColor);
    palette.setColor(QPalette::ToolTipText, colors.contrastTextColor);
    QColor placeholder = colors.contrastTextColor;
    // 128 of 255 is about half opaque, which sets placeholders off from typed text of the same
    // colour.
    placeholder.setAlpha(128);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    QGuiApplication::setPalette(palette);
}
