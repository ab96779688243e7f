#include "core/domain/util/data_change_notifier.h"

#include <QtCore/QLoggingCategory>

#include <exception>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcDataChanges, "qv.data.changes")

struct Registration
{
    const void *owner;
    int key;
    QMetaObject::Connection connection;
};

// Never destroyed: listeners owned by long-lived services leave during static destruction.
std::vector<Registration> &registrations()
{
    static auto *list = new std::vector<Registration>;
    return *list;
}

} // namespace

DataChangeNotifier &DataChangeNotifier::hub()
{
    static auto *instance = new DataChangeNotifier;
    return *instance;
}

QMetaObject::Connection DataChangeNotifier::connectGuarded(const QObject *context, Callback callback)
{
    return QObject::connect(&hub(), &DataChangeNotifier::dataChanged, context,
                            [callback = std::move(callback)](QVObjectType objectType, EventType eventType) {
                                try {
                                    callback(objectType, eventType);
                                } catch (const std::exception &error) {
                                    qCWarning(lcDataChanges, "A data-change listener failed: %s",
                                              error.what());
                                } catch (...) {
                                    qCWarning(lcDataChanges, "A data-change listener failed");
                                }
                            });
}

QMetaObject::Connection DataChangeNotifier::listen(const QObject *context, Callback callback)
{
    return connectGuarded(context, std::move(callback));
}

void DataChangeNotifier::addChangeListener(const void *owner, Callback callback, int key)
{
    registrations().push_back({ owner, key, connectGuarded(&hub(), std::move(callback)) });
}

void DataChangeNotifier::removeChangeListener(const void *owner, int key)
{
    auto &list = registrations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->owner == owner && it->key == key) {
            QObject::disconnect(it->connection);
            list.erase(it);
            return;
        }
    }
}

void DataChangeNotifier::notifyListeners(QVObjectType objectType, EventType eventType)
{
    Q_EMIT hub().dataChanged(objectType, eventType);
}

int DataChangeNotifier::listenerCount()
{
    return hub().receivers(SIGNAL(dataChanged(QVObjectType, EventType)));
}
