#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class AppRouter;
class DesktopIconView;
class QLabel;

// One entry of the menu panel: an icon of 24 and the title, 14 pixels apart. Highlighted in the
// accent colour while the pointer is over it, and otherwise when it is selected.
class MenuItem : public QWidget
{
    Q_OBJECT

public:
    MenuItem(const DesktopIcon &icon, const QString &title, bool selected, std::function<void()> onTap,
             QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    bool isHighlighted() const { return m_hovered || m_selected; }
    QColor iconColor() const;
    QColor titleColor() const;
    QString title() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyColors();

    DesktopIconView *m_icon;
    QLabel *m_title;
    bool m_selected;
    bool m_hovered = false;
};

// The small modal panel of the side bar's menu button: settings, archive, the method pages,
// contacts, trash bin and activities. It is 380 x 210, shown as a modal layer over the window
// with its bottom-left corner 80 pixels from the window's left and bottom edges.
class MenuPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize panelSize { 380, 210 };
    static constexpr int edgeDistance = 80;

    // Opens the panel over `window` for the location that was current when it was opened.
    static MenuPanel *open(QWidget *window, AppRouter *router, const QString &location);

    // Where the method entry leads; the link follows the interface language. Without one the
    // entry does nothing.
    static void setMethodStartPageLink(std::function<QString()> link);

    // The locations on which the settings entry is highlighted.
    static bool isSettingsLocation(const QString &location);

    const QList<MenuItem *> &items() const { return m_items; }
    // Closes the panel without running an entry.
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MenuPanel(AppRouter *router, const QString &location);
    void run(const std::function<void()> &action);

    QPointer<AppRouter> m_router;
    QList<MenuItem *> m_items;
};
