#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class DesktopIconView;
class QLabel;

// One button of a vertical navigation bar.
struct VNavBarButtonData
{
    QString title;
    DesktopIcon icon;
    bool isSelected = false;
    std::function<void()> onTap;
};

// A labelled button of the vertical navigation bar, 40 high with corner radius 24: an icon of 12
// in an 18 x 18 box, then the title. A selected button has a faint accent background and shows
// icon and title in the accent colour.
class NavButton : public QWidget
{
    Q_OBJECT

public:
    explicit NavButton(const VNavBarButtonData &data, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    QColor foreground() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColors();

    DesktopIconView *m_icon;
    QLabel *m_title;
    bool m_selected;
};

// The vertical list of filter buttons of the favourites and archive screens: a panel 280 wide in
// the status bar's colour, the buttons 8 pixels apart.
class VNavigationBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barWidth = 280;

    explicit VNavigationBar(const QList<VNavBarButtonData> &buttons, QWidget *parent = nullptr);

    const QList<NavButton *> &buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<NavButton *> m_buttons;
};
