#include "core/domain/util/data_change_notifier.h"

#include <QtCore/QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcDataChanges, "qv.data.changes")

} // namespace

QMetaObject::Connection DataChangeNotifier::listen(const QObject *context, Listener listener)
{
    return QObject::connect(this, &DataChangeNotifier::changed, context,
                            [listener = std::move(listener)](const DataChange &change) {
                                try {
                                    listener(change);
                                } catch (const std::exception &error) {
                                    qCWarning(lcDataChanges, "A data-change listener failed: %s",
                                              error.what());
                                } catch (...) {
                                    qCWarning(lcDataChanges, "A data-change listener failed");
                                }
                            });
}

void DataChangeNotifier::notify(const DataChange &change)
{
    if (!change.isEmpty())
        Q_EMIT changed(change);
}

int DataChangeNotifier::listenerCount() const
{
    return receivers(SIGNAL(changed(DataChange)));
}
