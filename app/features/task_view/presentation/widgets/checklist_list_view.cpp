/*
 * Shows a long checklist as one scrolling list. A read-only model holds the items, a delegate
 * sizes and paints each row through ChecklistRowView, and the view lays the rows out in batches.
 * Because a row may have no place until its batch has run, a scroll to such a row is kept and
 * repeated from updateGeometries. Clicks and keys both end in toggle, which hands the item's uuid
 * to the callback; the model's check states stay as they were built.
 */
#include "features/task_view/presentation/widgets/checklist_list_view.h"

#include "features/task_view/presentation/widgets/task_checklists_section.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kUuidRole = Qt::UserRole;

class ChecklistItemsModel : public QAbstractListModel
{
public:
    ChecklistItemsModel(QList<ChecklistItemData> items, QObject *parent)
        : QAbstractListModel(parent)
        , m_items(std::move(items))
    { }

    int rowCount(const QModelIndex &parent) const override
    {
        // A flat list has rows only under the invalid root index, so a real row must report no
        // children.
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // An index outside the rows yields an empty QVariant here, before `at` is reached with a
        // row it does not accept.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const ChecklistItemData &item = m_items.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return item.title;
        case Qt::CheckStateRole:
            return item.completed ? Qt::Checked : Qt::Unchecked;
        case kUuidRole:
            return item.uuid;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Qt::ItemIsUserCheckable is left out: the check state is only displayed, and a change is
        // asked for through the view's callback.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

private:
    QList<ChecklistItemData> m_items;
};

// Paints a row as ChecklistRowView does and sizes it to its wrapped title at the list's width.
class ChecklistRowDelegate : public QStyledItemDelegate
{
public:
    explicit ChecklistRowDelegate(QListView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The spacing lies on both sides of a row and comes off twice: a viewport 400 wide with a
        // spacing of 2 gives rows 396 wide. The lower bound keeps the width positive while the
        // viewport is still tiny.
        const int width = std::max(1, m_view->viewport()->width() - 2 * m_view->spacing());
        const QString title = index.data(Qt::DisplayRole).toString();
        return QSize(width, ChecklistRowView::rowHeight(option.font, title, width));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        ChecklistRowView::paintRow(
            *painter, option.rect,
            QChar(checked ? TaskChecklistsSection::kCheckedGlyph : TaskChecklistsSection::kUncheckedGlyph),
            index.data(Qt::DisplayRole).toString(), option.font, option.palette.color(QPalette::WindowText));
        if (option.state & QStyle::State_HasFocus) {
            // Where the keyboard is: a thin frame round the current row.
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1));
            painter->setBrush(Qt::NoBrush);
            // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole line
            // inside this row.
            painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter->restore();
        }
    }

private:
    QListView *m_view;
};

} // namespace

ChecklistListView::ChecklistListView(QList<ChecklistItemData> items, std::function<void(QString)> onToggle,
                                     QWidget *parent)
    : QListView(parent)
    , m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("checklistList"));
    // setModel and setItemDelegate take no ownership; the view as parent is what deletes both.
    setModel(new ChecklistItemsModel(std::move(items), this));
    setItemDelegate(new ChecklistRowDelegate(this));
    setLayoutMode(QListView::Batched);
    setBatchSize(kBatchSize);
    // Titles wrap to different numbers of lines, so the size of one row cannot stand for the
    // others.
    setUniformItemSizes(false);
    setSpacing(2);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Gives the keys a row to start from; an empty list keeps an invalid current index.
    if (model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { toggle(index); });
}

QString ChecklistListView::rowTitle(int row) const
{
    return model()->index(row, 0).data(Qt::DisplayRole).toString();
}

// Each call replaces the kept request, and clears it when the row already has a place.
void ChecklistListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QListView::scrollTo(index, hint);
    // A row the batches have not reached yet has no place: it is scrolled to once it has one.
    m_pendingScroll = index.isValid() && !visualRect(index).isValid() ? QPersistentModelIndex(index)
                                                                      : QPersistentModelIndex();
    m_pendingHint = hint;
}

void ChecklistListView::updateGeometries()
{
    // The base renews the scroll bar ranges first, so the repeated scroll can reach rows placed
    // since.
    QListView::updateGeometries();
    if (m_pendingScroll.isValid() && visualRect(m_pendingScroll).isValid()) {
        const QModelIndex index = m_pendingScroll;
        // Cleared before scrolling, so that a nested call of this method finds nothing pending and
        // does not scroll again.
        m_pendingScroll = QPersistentModelIndex();
        QListView::scrollTo(index, m_pendingHint);
    }
}

void ChecklistListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // Without a current row these keys fall through to QListView, which also does the arrow,
        // page, Home and End movement.
        if (currentIndex().isValid()) {
            toggle(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void ChecklistListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Wrapped rows change their heights with the width: lay them out again (in batches).
    if (viewport()->width() != m_laidOutWidth) {
        // The stored width starts at -1, so the first resize schedules a layout; a change of
        // height alone schedules none here.
        m_laidOutWidth = viewport()->width();
        scheduleDelayedItemsLayout();
    }
}

void ChecklistListView::toggle(const QModelIndex &index)
{
    if (m_onToggle && index.isValid())
        m_onToggle(index.data(kUuidRole).toString());
}
