#pragma once

#include "core/presentation/widgets/s_row.h"

#include <functional>

// A row of `itemCount` children, child i made by the builder with i.
class RowBuilder : public SRow
{
    Q_OBJECT

public:
    using ItemBuilder = std::function<QWidget *(int index)>;

    RowBuilder(const ItemBuilder &itemBuilder, int itemCount, const FlexOptions &options = {},
               QWidget *parent = nullptr);
};
