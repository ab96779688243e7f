#pragma once

#include "core/presentation/widgets/qv_drag_data.h"
#include "features/navigation_tree_view/tree_item_data.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class NavigationTreeViewBloc;
class NavigationTreeViewItemContent;
class QLabel;
class QTimer;
class QVContextMenuRegion;
class QVDragTarget;
struct QVFileDropData;

// One row of a side-bar tree: the glyph and title of its node, the highlight of the selected row,
// taps that open or expand it, its context menu, in-app drops that move rows under it (expanding
// it after 300 ms of hovering when the drop would go into one of its children), and for file
// folders desktop files dropped on it and a long-press drag onto another file folder.
class NavigationTreeViewItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int hoverExpansionMs = 300;
    static constexpr int dragDelayMs = 200;
    static constexpr int feedbackWidth = 280;

    // `node` is the live node; `expansionAction` is empty for a node without children and
    // `openAction` empty for the selected row.
    NavigationTreeViewItem(TreeItemNodePtr node, bool selected, std::function<void()> expansionAction,
                           std::function<void()> openAction, NavigationTreeViewBloc *bloc,
                           QWidget *parent = nullptr);
    ~NavigationTreeViewItem() override;

    const TreeItemData &item() const { return m_item; }
    QList<TreeItemData> children() const;
    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlight; }
    bool isExpanded() const;
    bool isHoverExpansionPending() const;
    QVDragTarget *dragTarget() const { return m_dragTarget; }
    QVContextMenuRegion *menuRegion() const { return m_menu; }
    NavigationTreeViewItemContent *content() const { return m_content; }

    // Whether hovering `dragged` over this row expands it (one of the four rules).
    bool expandsFor(const ListItemInfo &dragged) const;
    // The payload of this row when it is dragged (file folders).
    QVDragData dragData() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHighlight(bool highlight);
    void startHoverTimer();
    void cancelHoverTimer();
    QCoro::Task<bool> willAccept(QVDragData data);
    void accept(const QVDragData &data);
    QCoro::Task<std::optional<bool>> filesEnter(QVFileDropData data);
    void filesDropped(QVFileDropData data);
    // The long-press drag of a file-folder row.
    void dragStarted();
    void dragMoved(QPoint globalPosition);
    void dragEnded();

    TreeItemNodePtr m_node;
    TreeItemData m_item;
    bool m_selected;
    std::function<void()> m_expansionAction;
    std::function<void()> m_openAction;
    QPointer<NavigationTreeViewBloc> m_bloc;
    QVDragTarget *m_dragTarget;
    QVContextMenuRegion *m_menu;
    NavigationTreeViewItemContent *m_content;
    QTimer *m_hoverTimer;
    bool m_highlight = false;

    QTimer *m_pressTimer = nullptr;
    bool m_dragArmed = false;
    bool m_dragging = false;
    QPointer<QVDragTarget> m_currentTarget;
    std::optional<QPoint> m_grabOffset;
    QPoint m_pressPosition;
    QRect m_ownBox;
    QLabel *m_feedback = nullptr;
};

// The painted body of a row: the selection background, the glyph (or asset image) and the title of
// at most three lines. A tap on the title opens the row; a tap beside it toggles a row with children
// and opens one without.
class NavigationTreeViewItemContent : public QWidget
{
    Q_OBJECT

public:
    NavigationTreeViewItemContent(TreeItemData item, bool selected, QWidget *parent = nullptr);

    void setHighlighted(bool highlighted);
    void setTapActions(std::function<void()> onTitle, std::function<void()> beside);
    QRect titleRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFont titleFont() const;
    QStringList titleLines(int width) const;
    QColor titleColor() const;

    TreeItemData m_item;
    bool m_selected;
    bool m_highlighted = false;
    std::function<void()> m_onTitle;
    std::function<void()> m_beside;
    QPoint m_pressAt;
    bool m_pressed = false;
};
