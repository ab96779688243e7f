#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/util/data_change.h"

#include <QtCore/QObject>

#include <functional>

// The hub of data changes of one program. Repositories never announce changes: the use case, state
// holder or sync run that made one calls `notify` (after its commit) with what it wrote, and every
// listening state holder brings its data up to date.
//
// Listeners are Qt connections made by `listen(context, …)`, called synchronously in the order they
// were made and ending with their context. Connecting or disconnecting during a broadcast is safe: a
// listener added then is called from the next broadcast on, one removed then is not called again. A
// listener's failure is logged and never reaches the code that announced the (committed) change.
class DataChangeNotifier final : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const DataChange &)>;

    DataChangeNotifier() = default;

    // Calls `listener` with every change for as long as `context` lives.
    QMetaObject::Connection listen(const QObject *context, Listener listener);
    // Announces a committed change; an empty change is not announced.
    void notify(const DataChange &change);

    int listenerCount() const;

Q_SIGNALS:
    void changed(const DataChange &change);
};
