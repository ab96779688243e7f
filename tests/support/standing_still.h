#pragma once

// What a person waits for before aiming at a widget: the widgets below a window stand still.
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/widgets/delayed_call.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "support/test_support.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace testing_support {

// Whether nothing below `root` is on its way: no delayed reaction is pending, no state holder is
// reading, no animation runs and no list row grows or shrinks.
inline bool standsStill(const QWidget *root)
{
    return delayed_call::pending() == 0 &&
        std::ranges::none_of(root->findChildren<BlocBase *>(), &BlocBase::isBusy) &&
        std::ranges::none_of(root->findChildren<QAbstractAnimation *>(),
                             [](const QAbstractAnimation *animation) {
                                 return animation->state() == QAbstractAnimation::Running;
                             }) &&
        std::ranges::none_of(root->findChildren<SliverScrollView *>(),
                             [](const SliverScrollView *list) { return list->transitionCount() > 0; });
}

// Processes events until `root` stands still; returns whether it did within `timeoutMs`. The events
// posted already run first: a layout or a first state asked for a moment ago is still on its way.
inline bool waitStandingStill(const QWidget *root, int timeoutMs = 5000)
{
    QCoreApplication::processEvents();
    return waitUntil([root] { return standsStill(root); }, timeoutMs);
}

} // namespace testing_support
