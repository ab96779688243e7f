// Drop targets for the list tests: accepting targets that write what reaches them into a log.
#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/qv_drag_target.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

namespace list_fixtures {

struct DropLog
{
    QStringList entries;
    // Holds the data of the latest drop, nullopt until one happens.
    std::optional<QVDragData> dropped;

    std::string text() const { return entries.join(QStringLiteral(" | ")).toStdString(); }
};

// Takes name and data by value so the coroutine frame owns them; the log is a bare pointer and
// must outlive the call. A drag without an item is logged with an empty uuid.
inline QCoro::Task<bool> acceptEnter(QString name, QVDragData data, DropLog *log)
{
    log->entries << QStringLiteral("enter %1 %2").arg(name, data.item ? data.item->uuid : QString());
    co_return true;
}

// The callbacks copy the name but keep a reference to the log, so the log must outlive the target.
inline QVDragTarget *makeDropTarget(const QString &name, DropLog &log)
{
    auto *target = new QVDragTarget(
        new QWidget, [name, &log](QVDragData data) { return acceptEnter(name, std::move(data), &log); },
        [name, &log](const QVDragData &data) {
            log.entries << QStringLiteral("drop %1 %2").arg(name, data.item->uuid);
            log.dropped = data;
        },
        [name, &log] { log.entries << QStringLiteral("leave %1").arg(name); });
    target->setObjectName(name);
    return target;
}

} // namespace list_fixtures
