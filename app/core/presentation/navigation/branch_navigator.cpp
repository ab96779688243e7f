/*
 * Keeps the pages of one branch as a stack of widgets and shows the top one. A page that leaves
 * the stack is hidden and deleted later, and its result is queued with its value until
 * completeFinished delivers it, so waiting callers resume after the change is over. A language
 * change marks the pages stale, and a stale page is replaced by a newly built widget when it is to
 * be shown.
 */
#include "core/presentation/navigation/branch_navigator.h"

#include <QtCore/QEvent>

void PageResult::complete(const QVariant &value)
{
    if (m_done)
        return;
    // The flag and the value are set before the signal, because a receiver reads them as soon as
    // it is resumed.
    m_done = true;
    m_value = value;
    Q_EMIT completed();
}

BranchNavigator::BranchNavigator(const RouteBranch &branch, QWidget *parent)
    : QStackedWidget(parent)
    , m_branch(branch)
{
    setObjectName(QStringLiteral("BranchNavigator_") + branch.navigatorName);
}

BranchNavigator::~BranchNavigator()
{
    // Queued pages deliver their own values first, then the pages still on the stack complete with
    // an empty one. Without this a coroutine waiting for a push would not finish.
    completeFinished();
    for (const Page &page : std::as_const(m_pages))
        page.result->complete({});
}

QStringList BranchNavigator::locations() const
{
    QStringList result;
    for (const Page &page : m_pages)
        result.append(page.location);
    return result;
}

QString BranchNavigator::topLocation() const
{
    return m_pages.isEmpty() ? QString() : m_pages.last().location;
}

QWidget *BranchNavigator::topPage() const
{
    return m_pages.isEmpty() ? nullptr : m_pages.last().widget;
}

QWidget *BranchNavigator::pageAt(int position) const
{
    return position >= 0 && position < m_pages.size() ? m_pages.at(position).widget : nullptr;
}

BranchNavigator::Page BranchNavigator::makePage(const RouteMatch &match)
{
    // The builder runs before the page joins the list, so during construction topLocation still
    // names the previous page.
    Page page { match.location, match.route->build(match), std::make_shared<PageResult>(), match };
    addWidget(page.widget);
    return page;
}

void BranchNavigator::removePage(const Page &page, const QVariant &result)
{
    // Taking a widget out of a QStackedWidget neither deletes it nor changes its parent, so it has
    // to be hidden and deleted explicitly.
    removeWidget(page.widget);
    page.widget->hide();
    // The page may be the one whose action asked for the change.
    page.widget->deleteLater();
    m_finished.append({ page.result, result });
}

void BranchNavigator::completeFinished()
{
    // The queue is emptied before delivery, because a resumed caller may navigate and append to it
    // while this loop runs.
    const auto finished = std::exchange(m_finished, {});
    for (const auto &[pageResult, value] : finished)
        pageResult->complete(value);
}

void BranchNavigator::resetTo(const RouteMatch &match)
{
    // With pages A, B, C, a reset to A removes C and B and keeps A with its state. A reset to B
    // removes all three and builds B anew, since only the first page is compared.
    const bool keepFirst = !m_pages.isEmpty() && m_pages.first().location == match.location;
    while (m_pages.size() > (keepFirst ? 1 : 0))
        removePage(m_pages.takeLast(), {});
    if (!keepFirst)
        m_pages.append(makePage(match));
    showPage(m_pages.size() - 1);
}

std::shared_ptr<PageResult> BranchNavigator::push(const RouteMatch &match)
{
    m_pages.append(makePage(match));
    setCurrentWidget(m_pages.last().widget);
    return m_pages.last().result;
}

bool BranchNavigator::pop(const QVariant &result)
{
    if (m_pages.size() < 2)
        return false;
    removePage(m_pages.takeLast(), result);
    showPage(m_pages.size() - 1);
    return true;
}

void BranchNavigator::popToFirst()
{
    while (m_pages.size() > 1)
        removePage(m_pages.takeLast(), {});
    if (!m_pages.isEmpty())
        showPage(m_pages.size() - 1);
}

void BranchNavigator::changeEvent(QEvent *event)
{
    QStackedWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Every page shows its texts in the new language: the shown one is built again at once, the
    // others (under it, or in a hidden branch) when they show again.
    for (Page &page : m_pages)
        page.stale = true;
    // A hidden navigator leaves its pages stale; showEvent catches up for the top one.
    if (!m_pages.isEmpty() && isVisible())
        rebuildIfStale(m_pages.size() - 1);
}

void BranchNavigator::showEvent(QShowEvent *event)
{
    QStackedWidget::showEvent(event);
    if (!m_pages.isEmpty())
        rebuildIfStale(m_pages.size() - 1);
}

void BranchNavigator::showPage(qsizetype position)
{
    // Building comes before switching, so the old texts do not appear.
    rebuildIfStale(position);
    setCurrentWidget(m_pages.at(position).widget);
}

void BranchNavigator::rebuildIfStale(qsizetype position)
{
    // This reference points into the page list, so building the new widget must not push or pop
    // pages on this navigator.
    Page &page = m_pages[position];
    if (!page.stale)
        return;
    page.stale = false;
    // The stored match recreates the page, and whatever state the old widget held is lost. The
    // page's result stays the same, so a caller waiting for it is not affected.
    QWidget *fresh = page.match.route->build(page.match);
    const bool shown = currentWidget() == page.widget;
    // The new widget goes in beside the old one and becomes current before the old one is removed;
    // otherwise the stack would pick some other page as the current one.
    insertWidget(indexOf(page.widget), fresh);
    if (shown)
        setCurrentWidget(fresh);
    QWidget *old = std::exchange(page.widget, fresh);
    removeWidget(old);
    old->hide();
    // The language change may still be on its way through the old page.
    old->deleteLater();
}
