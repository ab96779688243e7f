/*
 * Puts a fixed-width column of tiles beside a stack of pages and switches pages through animateTo,
 * which keeps m_index and the stack in step. The switch is immediate, with one callback before it
 * and one after it.
 */
#include "features/shared/edit/vertical_tab_bar_view.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStackedWidget>

VerticalTabBarView::VerticalTabBarView(const QList<QWidget *> &tiles, const QList<QWidget *> &pages,
                                       ChangeStarted onChangeStarted, Changed onChanged, QWidget *parent)
    : QWidget(parent)
    , m_tiles(tiles)
    , m_pages(pages)
    , m_onChangeStarted(std::move(onChangeStarted))
    , m_onChanged(std::move(onChanged))
    , m_stack(new QStackedWidget(this))
{
    Q_ASSERT(tiles.size() == pages.size());
    auto *tileColumn = new QWidget(this);
    tileColumn->setFixedWidth(tileColumnWidth);
    auto *tileLayout = new QVBoxLayout(tileColumn);
    tileLayout->setContentsMargins(12, 16, 12, 16);
    tileLayout->setSpacing(8);
    for (QWidget *tile : tiles)
        tileLayout->addWidget(tile);
    tileLayout->addStretch(1);
    for (QWidget *page : pages)
        m_stack->addWidget(page);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tileColumn);
    layout->addWidget(m_stack, 1);
}

void VerticalTabBarView::animateTo(int index)
{
    // With 3 tabs, -1 and 3 are ignored just like the current index, and neither callback runs.
    if (index < 0 || index >= count() || index == m_index)
        return;
    const int previous = m_index;
    if (m_onChangeStarted)
        m_onChangeStarted(true, index, previous, 0);
    // Set between the callbacks: currentIndex() and currentPage() still give the old page in
    // m_onChangeStarted and already the new one in m_onChanged.
    m_index = index;
    m_stack->setCurrentIndex(index);
    if (m_onChanged)
        m_onChanged(index, previous);
}
