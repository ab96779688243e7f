/*
 * Builds a row or column on a box layout by turning the alignment options into stretches, spacer
 * widgets and a size policy. The children are first merged with their spacers into one list, which
 * is then added between the stretches, so the order of the steps is the order on screen.
 */
#include "core/presentation/widgets/s_row.h"

#include "core/presentation/widgets/h_spacer.h"

#include <QtWidgets/QBoxLayout>

namespace {
Qt::Alignment crossAlignment(Qt::Orientation orientation, CrossAxisAlignment alignment)
{
    const bool row = orientation == Qt::Horizontal;
    switch (alignment) {
    case CrossAxisAlignment::start:
        return row ? Qt::AlignTop : Qt::AlignLeft;
    case CrossAxisAlignment::center:
        return row ? Qt::AlignVCenter : Qt::AlignHCenter;
    case CrossAxisAlignment::end:
        return row ? Qt::AlignBottom : Qt::AlignRight;
    case CrossAxisAlignment::stretch:
        // No alignment flag lets the layout stretch the child across the whole cell.
        break;
    }
    return {};
}
} // namespace

SFlex::SFlex(Qt::Orientation orientation, const QList<QWidget *> &children, const FlexOptions &options,
             QWidget *parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(
          orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Gaps come only from the spacers below; the style's default spacing would add to them.
    m_layout->setSpacing(0);

    QList<QWidget *> items;
    for (qsizetype i = 0; i < children.size(); ++i) {
        items.append(children[i]);
        // Spacers go between children and not after the last: three children give five items.
        if (options.spacing && children.size() >= 2 && i + 1 < children.size()) {
            if (orientation == Qt::Horizontal)
                items.append(new HSpacer(*options.spacing));
            else
                items.append(new VSpacer(*options.spacing));
        }
    }

    const auto main = options.mainAxisAlignment;
    // A stretch in front pushes the children to the end; together with the one behind, it centres
    // them.
    if (main == MainAxisAlignment::end || main == MainAxisAlignment::center)
        m_layout->addStretch(1);
    const Qt::Alignment cross = crossAlignment(orientation, options.crossAxisAlignment);
    for (qsizetype i = 0; i < items.size(); ++i) {
        m_layout->addWidget(items[i], 0, cross);
        // Spacers count as items here, so two children with spacing get a stretch on both sides of
        // their spacer, and the spacing stays as the least gap.
        if (main == MainAxisAlignment::spaceBetween && i + 1 < items.size())
            m_layout->addStretch(1);
    }
    if (main == MainAxisAlignment::start || main == MainAxisAlignment::center)
        m_layout->addStretch(options.mainAxisSize == MainAxisSize::max ? 1 : 0);

    // Maximum makes the size hint the upper limit along the main axis; the policy across it is
    // kept.
    if (options.mainAxisSize == MainAxisSize::min) {
        if (orientation == Qt::Horizontal)
            setSizePolicy(QSizePolicy::Maximum, sizePolicy().verticalPolicy());
        else
            setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    }
}

SRow::SRow(const QList<QWidget *> &children, const FlexOptions &options, QWidget *parent)
    : SFlex(Qt::Horizontal, children, options, parent)
{ }

SColumn::SColumn(const QList<QWidget *> &children, const FlexOptions &options, QWidget *parent)
    : SFlex(Qt::Vertical, children, options, parent)
{ }
