#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/sectioned_list_sliver.h"

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class AnimatedReorderableList;
class QVRefreshIndicator;
class ReorderableList;
class SliverScrollView;

// The animated sectioned list of every object list screen: an optional header row, then each
// section's header followed by the rows of its items, built on demand as they scroll into view.
//
// Each new version of the content (`setList`) is compared with the one shown: rows and section
// headers that disappeared shrink away and rows that appeared grow in (300 ms); everything else
// stays. With reordering on, a row is picked up after a 200 ms press and moves within its section;
// 700 ms after the drop the reorder callback gets the uuids in the new order (without the
// completed task and project rows), and the next version handed over is shown without animation.
// Rows for which the drag-out test answers yes can also be dragged out of the list onto drop
// targets. Without rows the list shows its empty view (cross-fading over 400 ms); while a user is
// signed in the list can be pulled down to synchronise.
class QVListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dragDelayMs = 200;
    static constexpr int fadeDurationMs = 400;
    static constexpr int reorderReportDelayMs = 700;
    static constexpr int emptyViewSpacing = 32;

    using EmptyViewBuilder = std::function<QWidget *()>;
    using HeaderBuilder = SectionedListSliver::HeaderBuilder;
    using SectionHeaderBuilder = SectionedListSliver::SectionHeaderBuilder;
    using ItemBuilder = SectionedListSliver::ItemBuilder;
    using ReorderCallback = std::function<void(const QStringList &uuids)>;
    using DragOutTest = std::function<bool(const QString &uuid, QVObjectType type)>;

    explicit QVListView(QWidget *parent = nullptr);
    ~QVListView() override;

    void setEmptyViewBuilder(EmptyViewBuilder builder);
    // With a header builder, row 0 is the header (when there are items).
    void setHeaderBuilder(HeaderBuilder builder);
    void setSectionHeaderBuilder(SectionHeaderBuilder builder);
    void setItemBuilder(ItemBuilder builder);
    void setReorderCallback(ReorderCallback callback);
    // Space around the rows; 8 pixels at the bottom unless set.
    void setPadding(const QMargins &padding);
    void setReorderable(bool reorderable);
    // The list takes only the height of its rows.
    void setShrinkWrap(bool shrinkWrap);
    // Whether the user can scroll the list (it scrolls unless told otherwise).
    void setScrollEnabled(bool enabled);
    void setDragOutTest(DragOutTest test);

    // Hands the list a new version of its content.
    void setList(const QList<ListSection> &sections, const QList<ListItemRef> &items);

    // The rows as the list holds them now (reordering changes them until the next `setList`).
    const QList<ListItemRef> &items() const;
    const QList<ListSection> &sections() const;
    bool isShowingEmptyView() const { return m_showingEmpty; }

    AnimatedReorderableList *body() const { return m_body; }
    SliverScrollView *scrollView() const;
    SectionedListSliver *sliver() const;
    ReorderableList *reorderableList() const;
    QVRefreshIndicator *refreshIndicator() const { return m_refresh; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reorderFinished(const QList<ListItemRef> &items);
    void switchContent(bool empty);
    QWidget *buildEmptyContent();

    AnimatedReorderableList *m_body;
    QVRefreshIndicator *m_refresh;
    QPointer<QWidget> m_emptyContent;
    EmptyViewBuilder m_emptyViewBuilder;
    HeaderBuilder m_headerBuilder;
    ReorderCallback m_reorderCallback;
    bool m_shrinkWrap = false;
    bool m_showingEmpty = true;
    bool m_animateNextUpdate = true;
};
