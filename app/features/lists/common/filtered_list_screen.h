#pragma once

#include "core/presentation/desktop/v_navigation_bar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class NavigationBloc;

// A list screen with a filter column: in a rounded panel, the column of filter buttons (only in a
// window wider than tall; 300 wide while the navigation state shows the filters, else closed)
// beside the screen's list. Built when first shown; subclasses make the state holder and the body.
class FilteredListScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int filterColumnWidth = 300;

    void ensureBuilt();
    // The filter column; hidden in a window taller than wide.
    QWidget *filterColumn() const { return m_filterColumn; }
    VNavigationBar *filterBar() const { return m_filterBar; }

protected:
    explicit FilteredListScreen(QPointer<NavigationBloc> navigation, QWidget *parent = nullptr);

    // Makes the state holder and the body, a child of `panel`; called once, by `ensureBuilt`.
    virtual QWidget *buildBody(QWidget *panel) = 0;
    // The shown filter, and the buttons of every filter with the shown one selected.
    virtual int currentFilter() const = 0;
    virtual QList<VNavBarButtonData> filterButtons() const = 0;
    // What takes the focus when the bar is rebuilt while it had it: the list.
    virtual QWidget *listWidget() const = 0;
    virtual void requestData() = 0;

    // Rebuilds the bar after a change of the shown filter; other states leave it.
    void rebuildFilterBar();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateLayout();

    QPointer<NavigationBloc> m_navigation;
    QWidget *m_filterColumn = nullptr;
    VNavigationBar *m_filterBar = nullptr;
    bool m_built = false;
    bool m_showFilters = true;
    int m_shownFilter = -1;
};
