#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class DesktopIconView;
class QLabel;
class TapArea;

// A button of the side bar: an icon of 28 in a 52 x 52 box and, when it has a title and the
// window is taller than 690, the title under it. Accent-coloured when selected. The whole button,
// label included, is the tap target.
class NavigationButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int labelsMinWindowHeight = 690;

    NavigationButton(const DesktopIcon &icon, std::optional<QString> title, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    void setTitle(std::optional<QString> title);
    // What screen readers call a button without a title (its title names the others).
    void setAccessibleLabel(const QString &label);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Shows or hides the title for the current window height.
    void setWindowHeight(int height);
    bool isLabelShown() const;
    QColor foreground() const;

private:
    void applyColors();

    DesktopIconView *m_icon;
    QLabel *m_label;
    TapArea *m_tap;
    std::optional<QString> m_title;
    bool m_selected = false;
    int m_windowHeight = 0;
};
