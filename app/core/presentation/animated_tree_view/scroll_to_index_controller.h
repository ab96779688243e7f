#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// Where a row should end up when the list scrolls to it.
enum class AutoScrollPosition { begin, middle, end };

// Scrolls a list of rows to the row of an index. Rows register with it under their index while they
// are laid out.
class ScrollToIndexController
{
public:
    virtual ~ScrollToIndexController() = default;

    // Indexes outside the list are ignored.
    virtual QCoro::Task<> scrollToIndex(int index, AutoScrollPosition preferPosition,
                                        std::optional<std::chrono::milliseconds> duration = std::nullopt) = 0;
    // Whether the row of `index` lies within the laid-out range of the list.
    virtual bool isIndexStateInLayoutRange(int index) const = 0;
};
