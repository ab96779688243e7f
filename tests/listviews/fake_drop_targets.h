// Drop targets for the list tests: plain widgets that record what reaches them.
#pragma once

#include "core/common/service_locator.h"
#include "core/presentation/widgets/lists/list_drag_data.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace list_fixtures {

class FakeDropTargets : public ListDropTargets
{
public:
    QObject *targetAt(QPoint globalPosition) override
    {
        // The first match in list order wins, whatever the stacking of overlapping widgets. A
        // widget deleted meanwhile leaves a null QPointer, which is skipped.
        for (QWidget *target : targets) {
            if (target && target->isVisible() &&
                QRect(target->mapToGlobal(QPoint()), target->size()).contains(globalPosition))
                return target;
        }
        return nullptr;
    }
    void enter(QObject *target, const ListDragData &data) override
    {
        // The uuid is read through data.item, so a drag must carry an item.
        log << QStringLiteral("enter %1 %2").arg(target->objectName(), data.item->uuid);
    }
    void leave(QObject *target) override { log << QStringLiteral("leave %1").arg(target->objectName()); }
    void drop(QObject *target, const ListDragData &data) override
    {
        log << QStringLiteral("drop %1 %2").arg(target->objectName(), data.item->uuid);
        // The last drop stays here until another replaces it; enter and leave do not clear it.
        dropped = data;
    }

    QList<QPointer<QWidget>> targets;
    QStringList log;
    std::optional<ListDragData> dropped;
};

// Registers fake drop targets for the life of the object.
struct DropTargetsRegistration
{
    DropTargetsRegistration()
        : targets(std::make_shared<FakeDropTargets>())
    {
        // The locator gets the same object that the member holds, so a test can add widgets to it
        // and read its log afterwards.
        ServiceLocator::instance().registerSingleton<ListDropTargets>(targets);
    }
    ~DropTargetsRegistration() { ServiceLocator::instance().unregister<ListDropTargets>(); }
    std::shared_ptr<FakeDropTargets> targets;
};

} // namespace list_fixtures
