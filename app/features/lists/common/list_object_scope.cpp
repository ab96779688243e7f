/*
 * Climbs the parent chain from the widget, itself included, and returns the data of the first
 * ListObjectScope it meets.
 */
#include "features/lists/common/list_object_scope.h"

#include <QtWidgets/QWidget>

std::optional<ListObjectData> ListObjectScope::of(const QWidget *widget)
{
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const auto *scope = dynamic_cast<const ListObjectScope *>(current))
            return scope->listObjectData();
    }
    return std::nullopt;
}
