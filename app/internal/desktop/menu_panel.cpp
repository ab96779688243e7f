/*
 * Shows a floating menu of secondary screens in a modal layer at the window's lower left.
 * MenuPanel::open wraps the panel in a route and pushes it on the window's navigator. The panel
 * builds its items from a small table, and a tap on one runs its action and then closes the route.
 * Each item works out its own colours from theme, selection and hover.
 */
#include "internal/desktop/menu_panel.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QSet>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// A static inside a function is created on first use, so the setter can be called at any time.
// Both the setter and the method entry work on this one object through the reference.
std::function<QString()> &methodStartPageLink()
{
    static std::function<QString()> link;
    return link;
}

// The modal layer of the panel: a click beside the panel or Escape closes it.
class MenuPanelRoute : public OverlayRoute
{
public:
    MenuPanelRoute()
        : OverlayRoute(options())
    {
        setObjectName(QStringLiteral("MenuPanelRoute"));
    }

protected:
    QRect contentGeometry() const override
    {
        // Measured up from the lower edge, so the panel stays in the bottom left corner whatever
        // the height. With a height of 800, a distance of 10 and a panel 300 high, the top would
        // be 800 - 10 - 300 = 490.
        return QRect(QPoint(MenuPanel::edgeDistance,
                            height() - MenuPanel::edgeDistance - MenuPanel::panelSize.height()),
                     MenuPanel::panelSize);
    }

private:
    // Static because it is called to supply the base class's argument, before the route object
    // itself exists.
    static OverlayRouteOptions options()
    {
        OverlayRouteOptions result;
        result.barrierDismissible = true;
        result.closeOnEscape = true;
        return result;
    }
};

// One row of the menu table. The title is kept as a key and translated when the item is made.
struct Entry
{
    DesktopIcons::Icon icon;
    const char *titleKey;
    std::function<bool(const QString &)> isSelected;
    QString target; // a location to go to; empty for the method entry
};

} // namespace

MenuItem::MenuItem(const DesktopIcon &icon, const QString &title, bool selected, std::function<void()> onTap,
                   QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_icon = new DesktopIconView(icon, 24, QSize(24, 24));
    row->addWidget(m_icon);
    m_title = new QLabel(title);
    m_title->setFont(DesktopStyle::font(16));
    row->addWidget(m_title, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeTapArea(content, std::move(onTap)));
    setAttribute(Qt::WA_Hover);
    // Comes last because applyColors uses both the icon view and the label.
    ThemeHolder::follow(this, [this] { applyColors(); });
}

QString MenuItem::title() const
{
    return m_title->text();
}

// On the light theme the icon has the accent colour in either state, so there a highlight shows in
// the title alone; on the dark theme both turn from white to accent.
QColor MenuItem::iconColor() const
{
    if (isHighlighted())
        return DesktopStyle::accent(this);
    return DesktopStyle::isDark(this) ? QColor(Qt::white) : DesktopStyle::accent(this);
}

QColor MenuItem::titleColor() const
{
    if (isHighlighted())
        return DesktopStyle::accent(this);
    return DesktopStyle::isDark(this) ? QColor(Qt::white) : DesktopStyle::text(this);
}

void MenuItem::applyColors()
{
    m_icon->setColor(iconColor());
    QPalette palette = m_title->palette();
    // WindowText is the role a QLabel draws its text with. The rest of the palette is kept.
    palette.setColor(QPalette::WindowText, titleColor());
    m_title->setPalette(palette);
}

void MenuItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // The colours are stored in the child widgets rather than worked out while painting, so a
    // hover change has to push them again.
    applyColors();
    QWidget::enterEvent(event);
}

void MenuItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    applyColors();
    QWidget::leaveEvent(event);
}

// Several screens count as part of the settings entry. The match is on the whole location, so a
// new settings screen has to be added here to keep the entry marked.
bool MenuPanel::isSettingsLocation(const QString &location)
{
    static const QSet<QString> locations = {
        QStringLiteral("/your_account"),
        QStringLiteral("/login"),
        QStringLiteral("/registration"),
        QStringLiteral("/reset_password"),
        QStringLiteral("/change_email"),
        QStringLiteral("/change_password"),
        QStringLiteral("/app_language"),
        QStringLiteral("/import_data"),
        QStringLiteral("/general_settings"),
        QStringLiteral("/data_display_options_settings"),
        QStringLiteral("/color_theme_settings"),
        QStringLiteral("/sync_settings"),
        QStringLiteral("/settings"),
    };
    return locations.contains(location);
}

// Stores a function and not a text, so the link is worked out at the moment of the tap. Until one
// is set, a tap on the method entry just closes the panel.
void MenuPanel::setMethodStartPageLink(std::function<QString()> link)
{
    methodStartPageLink() = std::move(link);
}

MenuPanel *MenuPanel::open(QWidget *window, AppRouter *router, const QString &location)
{
    auto *panel = new MenuPanel(router, location);
    auto *route = new MenuPanelRoute;
    route->setContent(panel);
    // Connected before the route is pushed, so that no close can go unnoticed; the panel passes it
    // on as its own signal.
    connect(route, &OverlayRoute::closed, panel, &MenuPanel::closed);
    auto shown = RootNavigator::of(window)->push(route);
    Q_UNUSED(shown);
    return panel;
}

MenuPanel::MenuPanel(AppRouter *router, const QString &location)
    : m_router(router)
{
    setObjectName(QStringLiteral("MenuPanel"));
    auto is = [](const char *target) {
        // Only the pointer is captured, which works because the targets are string literals and
        // live as long as the program. Call it with nothing shorter-lived.
        return [target](const QString &shown) { return shown == QLatin1String(target); };
    };
    const QList<Entry> left = {
        { DesktopIcons::settings, "settings", isSettingsLocation, QStringLiteral("/settings") },
        { DesktopIcons::archive, "archive", is("/archive"), QStringLiteral("/archive") },
        { DesktopIcons::school, "method", [](const QString &) { return false; }, QString() },
    };
    const QList<Entry> right = {
        { DesktopIcons::mail, "contacts", is("/contacts"), QStringLiteral("/contacts") },
        { DesktopIcons::deleteBin, "trash_bin", is("/trash_bin"), QStringLiteral("/trash_bin") },
        { DesktopIcons::insights, "activities_title", is("/activities"), QStringLiteral("/activities") },
    };

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(20);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Each list is one column and the position in it is the row, so "archive" ends up at row 1,
    // column 0.
    const QList<QList<Entry>> columns = { left, right };
    for (int column = 0; column < columns.size(); ++column) {
        for (int row = 0; row < columns[column].size(); ++row) {
            const Entry &entry = columns[column][row];
            std::function<void()> action;
            if (entry.target.isEmpty()) {
                action = [] {
                    if (methodStartPageLink())
                        LinksHelper::openLinkDetached(methodStartPageLink()());
                };
            } else {
                // The target is copied into the action, as the entry lists end with the
                // constructor while the action lives on in the item.
                action = [this, target = entry.target] {
                    if (m_router)
                        m_router->go(target);
                };
            }
            // Selection is worked out once, for the location at opening. That is enough because a
            // tap closes the panel, and the next opening builds new items.
            auto *item = new MenuItem(DesktopIcon::of(entry.icon), translate(QLatin1String(entry.titleKey)),
                                      entry.isSelected(location), [this, action] { run(action); });
            m_items.append(item);
            grid->addWidget(item, row, column);
        }
    }

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
}

// The action goes first: it is held by an item inside this panel and may use the panel's router,
// so it should not depend on the panel outliving its own closing.
void MenuPanel::run(const std::function<void()> &action)
{
    action();
    dismiss();
}

void MenuPanel::dismiss()
{
    // Without an enclosing route there is nothing to close and the call has no effect.
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

void MenuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The corners outside the rounded path stay unpainted, and the shadow effect follows the
    // painted shape rather than the widget's rectangle.
    path.addRoundedRect(QRectF(rect()), 24, 24);
    painter.fillPath(path, DesktopStyle::barBackground(this));
}
