#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;

// A titled section of the task card: the accent-coloured icon and bold title, then the content
// (by default starting under the title text), then space below. With a tap action the whole
// section is one click target; without one it takes no clicks.
class TaskViewSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 20;
    static constexpr int kTitleSize = 16;
    static constexpr int kSideInset = 32;

    TaskViewSection(QChar icon, QString title, std::function<void()> onTap, QWidget *content,
                    std::optional<int> spaceBelow = std::nullopt,
                    std::optional<QMargins> contentInset = std::nullopt, bool fullWidthContent = false,
                    QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool isTappable() const { return bool(m_onTap); }

    // Shows a drawn icon of the chrome in place of the glyph, in the same colour.
    void setDrawnIcon(DesktopIcons::Icon icon);
    std::optional<DesktopIcons::Icon> drawnIcon() const { return m_drawnIcon; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColors();

    std::function<void()> m_onTap;
    QWidget *m_content;
    QLabel *m_icon;
    QLabel *m_title;
    std::optional<DesktopIcons::Icon> m_drawnIcon;
};
