/*
 * Lays out the top bar and connects it to the navigation bloc in both directions. Clicks become
 * navigation events or pushes, and each state that comes back through onState() sets which buttons
 * are visible or enabled. Search text is passed on as searchTextChanged(), while a tap in the
 * field asks for the search data and opens "/search". m_location remembers the last location seen,
 * so that leaving the search screen can be told from other state changes.
 */
#include "internal/desktop/d_app_bar.h"

#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/qv_popup_menu_button.h"
#include "internal/desktop/ai_button.h"
#include "internal/desktop/app_bar_search_field.h"
#include "internal/desktop/chrome_icon_button.h"
#include "internal/desktop/create_button.h"

#include <QtWidgets/QHBoxLayout>

namespace {
const QString searchLocation = QStringLiteral("/search");
}

DAppBar::DAppBar(NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("DAppBar"));
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The 12 pixel gap belongs to the slot and not to the row, so hiding the slot removes the gap
    // together with the button. The menu slot does the same with its 10 pixels.
    m_treeSlot = new QWidget;
    auto *treeRow = new QHBoxLayout(m_treeSlot);
    treeRow->setContentsMargins(0, 0, 12, 0);
    m_treeButton = new ChromeIconButton(
        DesktopIcon::ofGlyph(DesktopIcons::treeGlyph), QStringLiteral("a11y_side_panel"), [this] {
            // The bloc may be gone by the time of the click. The location is read now and not when
            // the button is made, since the same button sends different events on different
            // screens.
            if (!m_navigation)
                return;
            if (auto event = treeToggleEventFor(m_navigation->state().locationWithoutParams))
                m_navigation->add(std::move(*event));
        });
    treeRow->addWidget(m_treeButton);
    row->addWidget(m_treeSlot);

    m_backButton =
        new ChromeIconButton(DesktopIcon::of(DesktopIcons::arrowBack), QStringLiteral("a11y_back"), [this] {
            if (m_navigation)
                m_navigation->add(NBGoBackEvent {});
        });
    row->addWidget(m_backButton);
    row->addSpacing(12);
    m_forwardButton = new ChromeIconButton(DesktopIcon::of(DesktopIcons::arrowForward),
                                           QStringLiteral("a11y_forward"), [this] {
                                               if (m_navigation)
                                                   m_navigation->add(NBGoForwardEvent {});
                                           });
    row->addWidget(m_forwardButton);
    // This stretch and the equal one after the create button share the free width, so the button
    // sits midway between its neighbours, not necessarily in the middle of the bar.
    row->addStretch(1);
    m_createButton = new CreateButton(navigation);
    row->addWidget(m_createButton);
    row->addStretch(1);
    m_aiButton = new AiButton(navigation);
    row->addWidget(m_aiButton);
    row->addSpacing(12);
    m_searchField = new AppBarSearchField;
    m_searchField->setFixedWidth(searchFieldWidth);
    row->addWidget(m_searchField);
    row->addSpacing(10);
    m_menuSlot = new QWidget;
    auto *menuRow = new QHBoxLayout(m_menuSlot);
    menuRow->setContentsMargins(0, 0, 10, 0);
    menuRow->addWidget(new QVPopupMenuButton);
    row->addWidget(m_menuSlot);

    connect(m_searchField, &AppBarSearchField::textReported, this, &DAppBar::searchTextChanged);
    connect(m_searchField, &AppBarSearchField::tapped, this, &DAppBar::onSearchTapped);

    if (navigation) {
        // Set before the first onState(), which then only updates the buttons and does not treat
        // the starting location as a move.
        m_location = navigation->state().location;
        navigation->listen(this, [this](const NavigationState &state) { onState(state); });
        onState(navigation->state());
    }
}

// The first three locations must match exactly, the rest only by a part. "/folder/42" contains
// "/folder" and toggles the tree, while "/favorites/42" matches nothing and gives no event.
std::optional<NavigationEvent> DAppBar::treeToggleEventFor(const QString &locationWithoutParams)
{
    if (locationWithoutParams == QLatin1String("/favorites"))
        return NBToggleShowFavoriteFiltersEvent {};
    if (locationWithoutParams == QLatin1String("/daily_plan"))
        return NBToggleShowDailyPlanCalendarEvent {};
    if (locationWithoutParams == QLatin1String("/resource_dashboard"))
        return NBToggleShowResourceFiltersEvent {};
    // "/priority_context" and "/no_context" need their own entries: they have an underscore before
    // "context", so "/context" is not found in them.
    for (const char *part : { "/projects", "/contexts", "/project", "/folder", "/context",
                              "/priority_context", "/no_context" }) {
        if (locationWithoutParams.contains(QLatin1String(part)))
            return NBToggleShowTreeNavigationEvent {};
    }
    return std::nullopt;
}

void DAppBar::onState(const NavigationState &state)
{
    m_treeSlot->setVisible(state.needsShowTreeButton);
    m_backButton->setEnabledState(state.canGoBack);
    m_forwardButton->setEnabledState(state.canGoForward);
    m_menuSlot->setVisible(state.needsPopupMenuButton);

    // States also arrive when only a flag such as canGoBack changed; the search field must not be
    // touched then.
    if (state.location == m_location)
        return;
    m_location = state.location;
    // Leaving the search screen empties a filled field and the search with it.
    if (m_searchField->hasText() && state.location != searchLocation) {
        // resetField() reports nothing itself, so the empty text is sent by hand on the next line.
        // Going from "/search" to "/favorites" with "milk" in the field gives exactly one
        // searchTextChanged("").
        m_searchField->resetField();
        Q_EMIT searchTextChanged(QString());
    }
}

void DAppBar::onSearchTapped()
{
    // The field emits tapped() on each edit too, so this check keeps further typing on the search
    // screen from pushing it again.
    if (!m_navigation || m_navigation->state().location == searchLocation)
        return;
    // Sent before the push, so receivers hear of the request before the screen is opened.
    Q_EMIT searchDataRequested();
    auto opened = BuildContextExt::goBranchAndPush(m_navigation.data(), searchLocation);
    Q_UNUSED(opened);
}
