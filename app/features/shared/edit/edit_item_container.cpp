/*
 * Stacks a fixed-height row and, on request, a divider in a column without margins or gaps, so the
 * total height is the row plus the line.
 */
#include "features/shared/edit/edit_item_container.h"

#include "core/presentation/widgets/divider_line.h"

#include <QtWidgets/QBoxLayout>

EditItemContainer::EditItemContainer(QWidget *child, bool withHorizontalPadding, bool withDivider,
                                     QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QWidget(this);
    row->setFixedHeight(rowHeight);
    auto *rowLayout = new QHBoxLayout(row);
    const int padding = withHorizontalPadding ? horizontalPadding : 0;
    rowLayout->setContentsMargins(padding, 0, padding, 0);
    rowLayout->setSpacing(0);
    // A null child leaves an empty row of the same height.
    if (child)
        rowLayout->addWidget(child);
    column->addWidget(row);
    if (withDivider) {
        // Goes into the column and not into the padded row, so the side padding does not shorten
        // it.
        m_divider = new HDivider(this);
        column->addWidget(m_divider);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
