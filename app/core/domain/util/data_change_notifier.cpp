#include "core/domain/util/data_change_notifier.h"

#include <algorithm>

namespace {

struct Registration
{
    const void *owner;
    int key;
    DataChangeNotifier::Callback callback;
};

std::vector<Registration> &registrations()
{
    static std::vector<Registration> list;
    return list;
}

} // namespace

void DataChangeNotifier::addChangeListener(const void *owner, Callback callback, int key)
{
    registrations().push_back({ owner, key, std::move(callback) });
}

void DataChangeNotifier::removeChangeListener(const void *owner, int key)
{
    auto &list = registrations();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Registration &r) { return r.owner == owner && r.key == key; });
    if (it != list.end())
        list.erase(it);
}

void DataChangeNotifier::notifyListeners(QVObjectType objectType, EventType eventType)
{
    // Iterate over a copy: a listener that changes the list must not invalidate the iteration.
    const std::vector<Registration> snapshot = registrations();
    for (const Registration &registration : snapshot) {
        registration.callback(objectType, eventType);
        if (registrations().size() != snapshot.size())
            throw ConcurrentModificationException(
                QStringLiteral("Change listeners were added or removed during a broadcast"));
    }
}

int DataChangeNotifier::listenerCount()
{
    return int(registrations().size());
}
