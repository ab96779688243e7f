#pragma once

#include "core/presentation/desktop/d_navigation_bar_type.h"

#include <QtWidgets/QWidget>

#include <functional>

class NavigationBloc;
class QScrollBar;

// The tree panel of a branch: the navigation tree of the branch's kind (folders with their
// projects, contexts, or file folders) in a rounded panel with 8 pixels of space at the top, left
// and bottom. The tree comes from the builder the panel is made with (the one the tree's feature
// contributed); the panel owns it and ends it with itself.
class DNavigationBar : public QWidget
{
    Q_OBJECT

public:
    using ContentBuilder = std::function<QWidget *(DNavigationBarType type, NavigationBloc *navigation)>;

    // Without a builder the panel stays empty.
    DNavigationBar(DNavigationBarType type, const ContentBuilder &content,
                   NavigationBloc *navigation = nullptr, QWidget *parent = nullptr);

    DNavigationBarType type() const { return m_type; }
    // The tree, or null without a builder.
    QWidget *content() const { return m_content; }
    // The tree's vertical scroll bar, or null.
    QScrollBar *scrollBar() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect panelRect() const;

    DNavigationBarType m_type;
    QWidget *m_content = nullptr;
};
