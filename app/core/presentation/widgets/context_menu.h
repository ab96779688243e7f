#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

// The look of the application's context menus: rounded, entries 48 high with an icon and a title,
// separators 2 high. Chosen entries are reported by `chosen`.
class ContextMenuView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int entryHeight = 48;
    static constexpr int dividerHeight = 2;
    static constexpr int verticalPadding = 8;

    explicit ContextMenuView(const QList<PopupMenuItemData> &entries, QWidget *parent = nullptr);

    const QList<PopupMenuItemData> &entries() const { return m_entries; }
    // The box of entry `index` in the view.
    QRect entryRect(int index) const;
    // The entry under the pointer or the keyboard, -1 when none.
    int hoveredIndex() const { return m_hovered; }
    // Chooses entry `index` as a click does (nothing for a separator or a disabled entry).
    void choose(int index);
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int entryAt(const QPoint &position) const;
    void moveHover(int step);

    QList<PopupMenuItemData> m_entries;
    int m_hovered = -1;
};

// Opens a context menu of `entries` at a global position over `context`'s window and completes
// when it has closed; the chosen entry's action runs as the menu closes. An empty list opens
// nothing.
QCoro::Task<> showContextMenu(QWidget *context, QPoint globalPosition, QList<PopupMenuItemData> entries);
