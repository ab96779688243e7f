/*
 * Lays out items in lines, with arrange doing both the measuring and the placing, so the height
 * reported for a width agrees with the lines later placed at that width. Qt asks for the height
 * through heightForWidth and hands over the final rectangle through setGeometry. The layout owns
 * the items in m_items until takeAt gives one back to its caller.
 */
#include "features/lists/common/wrap_layout.h"

#include <QtWidgets/QWidget>

#include <algorithm>

WrapLayout::WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    for (QLayoutItem *item : m_items)
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.push_back(item);
}

QLayoutItem *WrapLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index past the end must
    // give null.
    return index >= 0 && index < count() ? m_items[size_t(index)] : nullptr;
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

int WrapLayout::count() const
{
    return int(m_items.size());
}

QSize WrapLayout::sizeHint() const
{
    return minimumSize();
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    // The widest item sets the minimum width, since lines can wrap down to one item each; the
    // height covers a single line, and heightForWidth accounts for the rest.
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int itemWidth = std::min(item->sizeHint().width(), area.width());
        const int itemHeight =
            item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
        // The first item of a line stays there whatever its width. QRect::right() is x + width -
        // 1, hence the + 1: in an area of width 100 at x 0 with spacing 5, items of 60 and 40 make
        // 65 + 40 = 105, so the second wraps, while one of 35 ends at 100 and stays.
        if (x > area.x() && x + itemWidth > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_verticalSpacing;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(x, y, itemWidth, itemHeight));
        x += itemWidth + m_horizontalSpacing;
        lineHeight = std::max(lineHeight, itemHeight);
    }
    // The top margin is already in y through area, so only the bottom one is added.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
