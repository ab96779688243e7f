#pragma once

#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/widgets/lists/drag_auto_scroll_provider.h"

#include <QtWidgets/QWidget>

class BranchNavigator;
class HideableNavBar;
class NavigationBloc;
class RoundedFrame;

// The frame of a branch with a navigation tree: a rounded container (radius 28, 8 pixels of
// margin on its right, a 2-pixel border in the light theme) holding the hideable tree panel and
// the branch's own pages. A list row dragged out of a page scrolls the tree with the wheel.
class PanelContainer : public QWidget, public DragAutoScrollProvider
{
    Q_OBJECT

public:
    PanelContainer(BranchNavigator *navigator, DNavigationBarType type,
                   DNavigationBar::ContentBuilder navigationContent, NavigationBloc *navigation,
                   QWidget *parent = nullptr);

    DNavigationBarType type() const { return m_type; }
    HideableNavBar *treeColumn() const { return m_treeColumn; }
    BranchNavigator *navigator() const { return m_navigator; }
    QScrollBar *dragAutoScrollBar() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyBorder();

    DNavigationBarType m_type;
    HideableNavBar *m_treeColumn;
    BranchNavigator *m_navigator;
    RoundedFrame *m_frame;
};
