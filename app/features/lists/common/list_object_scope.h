#pragma once

#include "core/presentation/widgets/lists/linked_object_info.h"

#include <optional>

class QWidget;

// A view that tells the views inside it which object they belong to (a row, an inspector section).
class ListObjectScope
{
public:
    virtual ~ListObjectScope() = default;
    virtual ListObjectData listObjectData() const = 0;

    // The object of the nearest enclosing scope of `widget`, or none.
    static std::optional<ListObjectData> of(const QWidget *widget);
};
