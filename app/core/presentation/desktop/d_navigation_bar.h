#pragma once

#include "core/presentation/desktop/d_navigation_bar_type.h"

#include <QtWidgets/QWidget>

// The tree panel of a branch: the navigation tree of the branch's kind (folders with their
// projects, contexts, or file folders) in a rounded panel with 8 pixels of space at the top, left
// and bottom.
class DNavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit DNavigationBar(DNavigationBarType type, QWidget *parent = nullptr);

    DNavigationBarType type() const { return m_type; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect panelRect() const;

    DNavigationBarType m_type;
};
