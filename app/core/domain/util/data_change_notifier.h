#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enums.h"

#include <functional>
#include <vector>

// A listener added or removed while a broadcast runs.
class ConcurrentModificationException : public QVException
{
public:
    using QVException::QVException;
};

// The process-wide broadcast of data changes. Repositories never announce changes: the use case
// or state holder that made one calls `notifyListeners` with the kind of object it changed, and
// every listening state holder re-reads its data.
//
// A listener is identified by its owner and a key chosen by the owner, so the owner removes exactly
// what it added. The same listener may be added twice; it is then called twice.
class DataChangeNotifier
{
public:
    using Callback = std::function<void(QVObjectType, EventType)>;

    static void addChangeListener(const void *owner, Callback callback, int key = 0);
    // Removes the first registration of (owner, key); nothing when there is none.
    static void removeChangeListener(const void *owner, int key = 0);

    // Calls every listener in registration order, synchronously. A listener's exception reaches
    // the caller and the listeners after it are not called. A listener that adds or removes
    // listeners ends the broadcast with ConcurrentModificationException.
    static void notifyListeners(QVObjectType objectType, EventType eventType = EventType::none);

    static int listenerCount();

private:
    DataChangeNotifier() = delete;
};
