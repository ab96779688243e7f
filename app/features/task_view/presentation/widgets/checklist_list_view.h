#pragma once

#include "core/domain/model/checklist_item_data.h"

#include <QtWidgets/QListView>

#include <functional>

// A long checklist on the card: one list whose rows (the check mark glyph and the wrapping title,
// painted as ChecklistRowView paints one) are laid out in batches over turns of the event loop and
// painted only where they show, in a box of bounded height that scrolls. It is one stop of the
// keyboard order: the arrow, page, Home and End keys move between the rows, and Space or Enter, like
// a click, hands over the current row's item uuid.
class ChecklistListView : public QListView
{
    Q_OBJECT

public:
    // Rows laid out per turn of the event loop.
    static constexpr int kBatchSize = 200;
    static constexpr int kHeight = 480;

    ChecklistListView(QList<ChecklistItemData> items, std::function<void(QString itemUuid)> onToggle,
                      QWidget *parent = nullptr);

    // The title of the row at `row`.
    QString rowTitle(int row) const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void toggle(const QModelIndex &index);

    std::function<void(QString)> m_onToggle;
    int m_laidOutWidth = -1;
    // A row asked to show before the batches reached it, and how.
    QPersistentModelIndex m_pendingScroll;
    ScrollHint m_pendingHint = EnsureVisible;
};
