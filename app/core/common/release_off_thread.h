#pragma once

#include <QtCore/QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Lets go of `value` on a thread of the global pool. Freeing a long list of rows on the UI thread
// (tens of thousands of allocations, and the C library handing memory back to the system) can take
// longer than a frame; whatever the value holds last is freed there instead. The value must be plain
// data: nothing in it may need to be destroyed on the thread that made it.
template<typename T> void releaseOffThread(T &&value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "pass the value to let go of with std::move");
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
