/*
 * Calls the builder for 0 up to itemCount - 1, in order, and hands the finished list to the base
 * row; a count of zero gives an empty row.
 */
#include "core/presentation/widgets/row_builder.h"

namespace {
QList<QWidget *> buildItems(const RowBuilder::ItemBuilder &itemBuilder, int itemCount)
{
    QList<QWidget *> items;
    for (int i = 0; i < itemCount; ++i)
        items.append(itemBuilder(i));
    return items;
}
} // namespace

RowBuilder::RowBuilder(const ItemBuilder &itemBuilder, int itemCount, const FlexOptions &options,
                       QWidget *parent)
    : SRow(buildItems(itemBuilder, itemCount), options, parent)
{ }
