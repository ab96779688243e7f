/*
 * Switches between branch navigators in a widget stack whose pages are built on demand. A request
 * through `goBranch` goes only to the router; the visible page changes in `showBranch`, which gets
 * the branch's slot from `slotOf`. The navigators, their slots and the panel types share one
 * index, so the lists must keep the same order and length.
 */
#include "core/presentation/navigation/navigation_shell.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"

#include <QtWidgets/QVBoxLayout>

NavigationShell::NavigationShell(AppRouter *router, const QList<BranchNavigator *> &navigators,
                                 QWidget *parent)
    : QStackedWidget(parent)
    , m_router(router)
    , m_navigators(navigators)
    , m_slots(navigators.size(), nullptr)
{
    setObjectName(QStringLiteral("NavigationShell"));
    for (BranchNavigator *navigator : navigators) {
        // The shell owns the navigator from here on. It stays explicitly hidden, because a plain
        // child would appear over the stack as soon as the shell is shown.
        navigator->setParent(this);
        navigator->hide();
    }
}

void NavigationShell::goBranch(int index, bool initialLocation)
{
    m_router->goBranch(index, initialLocation);
}

// `index` must be that of an existing branch, since the lists are read without a range check
// further on.
void NavigationShell::showBranch(int index)
{
    m_currentIndex = index;
    setCurrentWidget(slotOf(index));
}

// Each branch sits in a slot of its own, made when the branch is first shown, so that a wrapper
// installed later can be put around its navigator without touching the stack.
QWidget *NavigationShell::slotOf(int index)
{
    if (!m_slots[index]) {
        auto *slot = new QWidget(this);
        auto *layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        const auto type = m_navigators[index]->branch().panelType;
        layout->addWidget(type && m_wrapper ? m_wrapper(m_navigators[index], *type) : m_navigators[index]);
        // Undoes the hide() of the constructor; without it the slot would be visible but empty.
        m_navigators[index]->show();
        addWidget(slot);
        m_slots[index] = slot;
    }
    return m_slots[index];
}

// Rebuilds only slots that already exist and belong to a branch with a panel type; slots made
// later pick up the wrapper in `slotOf`. An empty wrapper puts the bare navigator back.
void NavigationShell::setBranchWrapper(BranchWrapper wrapper)
{
    m_wrapper = std::move(wrapper);
    for (int index = 0; index < m_slots.size(); ++index) {
        QWidget *slot = m_slots[index];
        const auto type = m_navigators[index]->branch().panelType;
        if (!slot || !type)
            continue;
        // takeAt() hands over the layout item but leaves its widget alive as a child of the slot,
        // so the two are disposed of separately.
        QLayoutItem *item = slot->layout()->takeAt(0);
        QWidget *old = item ? item->widget() : nullptr;
        delete item;
        QWidget *content = m_wrapper ? m_wrapper(m_navigators[index], *type) : m_navigators[index];
        // Deletion is deferred so that the navigator can first move out of the old wrapper, at the
        // latest in addWidget() below when it is shown bare. A navigator still inside would be
        // destroyed along with the wrapper.
        if (old && old != m_navigators[index] && old != content)
            old->deleteLater();
        slot->layout()->addWidget(content);
        m_navigators[index]->show();
    }
}
