/*
 * Turns a row index and a wanted position into a scroll offset and moves the view there. The
 * scroll coroutine computes a target, sleeps while an animation drives the offset, then computes
 * the target again and corrects the place. The view and the sliver are held by guarded pointers,
 * since they may be destroyed while the coroutine is suspended.
 */
#include "core/presentation/animated_tree_view/sliver_scroll_to_index_controller.h"

#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QScrollBar>
#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace {
constexpr std::chrono::milliseconds frame(16);
} // namespace

SliverScrollToIndexController::SliverScrollToIndexController(SliverScrollView *view, Sliver *sliver,
                                                             QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_sliver(sliver)
{ }

SliverScrollToIndexController::~SliverScrollToIndexController() = default;

void SliverScrollToIndexController::setSliver(Sliver *sliver)
{
    m_sliver = sliver;
}

int SliverScrollToIndexController::targetOffset(int index, AutoScrollPosition position) const
{
    if (!m_view || !m_sliver || index < 0 || index >= m_sliver->model()->rowCount())
        return -1;
    const QRect place = m_view->rowGeometry(m_sliver, index);
    // Adding the current offset turns a place relative to the viewport into one within the
    // content, which does not depend on how far the view is scrolled.
    const int top = place.top() + m_view->scrollOffset();
    const int viewport = m_view->viewport()->height();
    int offset = top;
    // For a row at 1000 with height 40 in a viewport of 600, begin gives 1000, middle 1000 + 20 -
    // 300 = 720 and end 1000 + 40 - 600 = 440.
    switch (position) {
    case AutoScrollPosition::begin:
        break;
    case AutoScrollPosition::middle:
        offset = top + place.height() / 2 - viewport / 2;
        break;
    case AutoScrollPosition::end:
        offset = top + place.height() - viewport;
        break;
    }
    // Rows near either end cannot reach every position: a middle target of -180 becomes 0.
    return std::clamp(offset, 0, m_view->maximumScrollOffset());
}

QCoro::Task<> SliverScrollToIndexController::scrollToIndex(int index, AutoScrollPosition preferPosition,
                                                           std::optional<std::chrono::milliseconds> duration)
{
    const int target = targetOffset(index, preferPosition);
    if (target < 0)
        co_return;
    const std::chrono::milliseconds length = duration.value_or(std::chrono::milliseconds(defaultDurationMs));
    if (length > frame && target != m_view->scrollOffset()) {
        // The animation deletes itself when it stops, possibly before the sleep ends, so a guarded
        // pointer tells whether it is still there.
        QPointer<QVariantAnimation> animation = new QVariantAnimation(this);
        animation->setStartValue(m_view->scrollOffset());
        animation->setEndValue(target);
        animation->setDuration(int(length.count()));
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_view)
                m_view->setScrollOffset(value.toInt());
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        // The controller may be destroyed during the sleep, so no member may be touched after it
        // until this pointer has been checked.
        QPointer<SliverScrollToIndexController> self(this);
        co_await QCoro::sleepFor(length);
        if (!self)
            co_return;
        // The sleep and the animation are timed separately. One still running would overwrite the
        // corrections below.
        if (animation)
            animation->stop();
    }
    // Rows measured on the way may have moved the row.
    for (int pass = 0; pass < 3 && m_view; ++pass) {
        // Three passes bound the loop if each correction shifts the target again. It ends early
        // once the offset fits or the index has become invalid.
        const int settled = targetOffset(index, preferPosition);
        if (settled < 0 || settled == m_view->scrollOffset())
            break;
        m_view->setScrollOffset(settled);
    }
}

bool SliverScrollToIndexController::isIndexStateInLayoutRange(int index) const
{
    return m_view && m_sliver && m_view->builtRows(m_sliver).contains(index);
}
