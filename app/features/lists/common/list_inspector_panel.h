#pragma once

#include "core/presentation/desktop/d_inspector_bar.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class InspectorToggleButton;
class NavigationBloc;
class QBoxLayout;

// The inspector panel beside an opened object's list. It is switched on and off through the
// navigation state, which every list screen shares (on its own where there is no navigation
// state), and it is there only while the list has an object to inspect. The header's toggle
// buttons show the switch.
class ListInspectorPanel : public QObject
{
    Q_OBJECT

public:
    // The panel goes at the end of `layout`; `width` 0 leaves the panel its own width.
    ListInspectorPanel(DInspectorBarType type, QBoxLayout *layout, QPointer<NavigationBloc> navigation,
                       int width);

    DInspectorBar *bar() const { return m_bar; }
    bool isSwitchedOn() const { return m_on; }
    // Whether the list shows a stored object; without one the panel stays away.
    void setObjectPresent(bool present);
    void toggle();
    // A header button that toggles the panel and follows its switch.
    InspectorToggleButton *makeButton();

Q_SIGNALS:
    void switchedOnChanged(bool on);

private:
    void setSwitchedOn(bool on);
    void update();

    DInspectorBarType m_type;
    QBoxLayout *m_layout;
    QPointer<NavigationBloc> m_navigation;
    int m_width;
    DInspectorBar *m_bar = nullptr;
    bool m_on = false;
    bool m_objectPresent = false;
};
