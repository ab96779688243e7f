#pragma once

#include "features/lists/common/base_list_item.h"
#include "features/lists/common/object_row_options.h"

#include <memory>

class ContextItemInfo;

// The row of a context: its icon in its colour (the roots of the priority and colour contexts have
// pictures of their own).
class ContextListItem : public BaseListItem
{
    Q_OBJECT

public:
    ContextListItem(std::shared_ptr<const ContextItemInfo> row, ObjectRowOptions options,
                    QWidget *parent = nullptr);

    // The picture of a root context ("priority", "color"); empty for any other.
    static QString rootImageOf(const QString &uuid);

private:
    static Fields fieldsFor(const std::shared_ptr<const ContextItemInfo> &row,
                            const ObjectRowOptions &options);
};
