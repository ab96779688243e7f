#pragma once

#include <optional>

enum class CrossAxisAlignment { start, center, end, stretch };
enum class MainAxisAlignment { start, center, end, spaceBetween };
enum class MainAxisSize { min, max };

// How a row or column lays out its children.
struct FlexOptions
{
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    std::optional<int> spacing; // logical pixels between children
};
