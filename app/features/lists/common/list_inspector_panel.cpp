/*
 * Keeps an inspector bar at the end of a layout while the switch is on and an object is present.
 * With navigation, a toggle goes out as an event and comes back through the listener to
 * setSwitchedOn, which updates the bar and then signals the buttons.
 */
#include "features/lists/common/list_inspector_panel.h"

#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/common/inspector_toggle_button.h"

#include <QtWidgets/QBoxLayout>

ListInspectorPanel::ListInspectorPanel(DInspectorBarType type, QBoxLayout *layout,
                                       QPointer<NavigationBloc> navigation, int width)
    : QObject(layout->parentWidget())
    , m_type(type)
    , m_layout(layout)
    , m_navigation(std::move(navigation))
    , m_width(width)
{
    if (m_navigation) {
        // Taken over without update() or a signal: no object is present yet, so no bar is due, and
        // buttons read m_on when made.
        m_on = m_navigation->state().showObjectInspector;
        m_navigation->listen(
            this, [this](const NavigationState &state) { setSwitchedOn(state.showObjectInspector); });
    }
}

void ListInspectorPanel::setObjectPresent(bool present)
{
    m_objectPresent = present;
    update();
}

void ListInspectorPanel::toggle()
{
    // m_on stays unchanged here until the navigation state reports the new value.
    if (m_navigation)
        m_navigation->add(NBToggleShowObjectInstectorEvent {});
    else
        setSwitchedOn(!m_on);
}

InspectorToggleButton *ListInspectorPanel::makeButton()
{
    auto *button = new InspectorToggleButton(m_on);
    connect(button, &QAbstractButton::clicked, this, &ListInspectorPanel::toggle);
    connect(this, &ListInspectorPanel::switchedOnChanged, button, &InspectorToggleButton::setInspectorShown);
    return button;
}

void ListInspectorPanel::setSwitchedOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    // The bar is brought up to date before the signal, so slots that call bar() find the new
    // state.
    update();
    Q_EMIT switchedOnChanged(on);
}

void ListInspectorPanel::update()
{
    const bool shown = m_on && m_objectPresent;
    if (shown && !m_bar) {
        m_bar = new DInspectorBar(m_type, m_layout->parentWidget());
        if (m_width > 0)
            m_bar->setFixedWidth(m_width);
        m_layout->addWidget(m_bar);
    } else if (!shown && m_bar) {
        // The bar is destroyed at once, so pointers taken from bar() end here; showing it again
        // builds a new one.
        delete m_bar;
        m_bar = nullptr;
    }
}
