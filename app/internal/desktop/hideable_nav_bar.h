#pragma once

#include "core/presentation/desktop/d_navigation_bar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class NavigationBloc;

// The collapsible tree column of a branch panel: a quarter of the window's width while the tree is
// switched on, no width otherwise. The tree panel stays alive while collapsed.
class HideableNavBar : public QWidget
{
    Q_OBJECT

public:
    HideableNavBar(DNavigationBarType type, DNavigationBar::ContentBuilder content,
                   NavigationBloc *navigation, QWidget *parent = nullptr);

    DNavigationBar *navigationBar() const { return m_bar; }
    bool isExpanded() const { return m_expanded; }
    // Builds the tree panel anew (after a logout, for the next account).
    void renewNavigationBar();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setExpanded(bool expanded);
    void updateWidth();

    DNavigationBarType m_type;
    DNavigationBar::ContentBuilder m_content;
    DNavigationBar *m_bar;
    QPointer<NavigationBloc> m_navigation;
    QPointer<QWidget> m_window;
    bool m_expanded = true;
};
