#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QObject>

#include <functional>

// The hub of data changes. Repositories never announce changes: the use case or state holder that
// made one calls `notifyListeners` (after its commit) with the kind of object it changed, and every
// listening state holder re-reads its data.
//
// Listeners are Qt connections to `dataChanged`, called synchronously in the order they were made.
// `listen(context, …)` ends with its context object; `addChangeListener(owner, …, key)` lasts until
// `removeChangeListener(owner, key)`. Connecting or disconnecting during a broadcast is safe: a
// listener added then is called from the next broadcast on, one removed then is not called again. A
// listener's failure is logged and never reaches the code that announced the (committed) change.
class DataChangeNotifier final : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(QVObjectType, EventType)>;

    // The one hub of the process.
    static DataChangeNotifier &hub();

    // Calls `callback` with every change for as long as `context` lives.
    static QMetaObject::Connection listen(const QObject *context, Callback callback);

    // A listener identified by its owner and a key chosen by the owner, so the owner removes exactly
    // what it added. The same listener may be added twice; it is then called twice.
    static void addChangeListener(const void *owner, Callback callback, int key = 0);
    // Removes the first registration of (owner, key); nothing when there is none.
    static void removeChangeListener(const void *owner, int key = 0);

    static void notifyListeners(QVObjectType objectType, EventType eventType = EventType::none);

    static int listenerCount();

Q_SIGNALS:
    void dataChanged(QVObjectType objectType, EventType eventType);

private:
    DataChangeNotifier() = default;

    static QMetaObject::Connection connectGuarded(const QObject *context, Callback callback);
};
