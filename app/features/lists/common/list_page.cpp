/*
 * Keeps a list view and a loading layer stacked over the same rectangle and shows one or the
 * other. Content arrives through setContent, which fills the list and switches the layers when the
 * loading state changes. Scrolling leads to checkLoadMore, which fires once and then waits for the
 * next setContent to arm it again. A finished drag goes through reorderFinished to a detached
 * coroutine that writes the order.
 */
#include "features/lists/common/list_page.h"

#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_content_switch.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// Runs on its own: the rows stay in their dropped order while the order is written.
QCoro::Task<> storeOrder(std::shared_ptr<ListOrderSaver> saver, QVSortingListType listType, QString listId,
                         QStringList order)
{
    // Nobody awaits this task, so an exception that left it would go unnoticed; it is reported
    // here instead.
    try {
        co_await saver->saveManualOrder(listType, listId, order);
    } catch (...) {
        BlocBase::reportUncaughtError(std::current_exception());
    }
}

} // namespace

ListPage::ListPage(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_listView(new QVListView(this))
    , m_loadingLayer(new QWidget(this))
    , m_loading(new LoadingIndicator(QColor()))
{
    auto *loadingLayout = new QVBoxLayout(m_loadingLayer);
    m_loading->setFixedSize(loadingIndicatorSize, loadingIndicatorSize);
    // The indicator is created without a parent; adding it to the layout makes the loading layer
    // its owner.
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    ThemeHolder::follow(m_loading,
                        [loading = m_loading] { loading->setColor(ui::appColors(loading).accentColor); });

    m_listView->setHeaderBuilder(m_options.headerBuilder);
    m_listView->setEmptyViewBuilder(m_options.placeholderBuilder);
    if (m_options.sectionHeaderBuilder)
        m_listView->setSectionHeaderBuilder(m_options.sectionHeaderBuilder);
    m_listView->setItemBuilder(m_options.itemBuilder);
    if (m_options.padding)
        m_listView->setPadding(*m_options.padding);
    m_listView->setReorderable(m_options.isReorderable);
    if (m_options.canDrag)
        m_listView->setDragOutTest(m_options.canDrag);
    m_listView->setReorderCallback([this](const QStringList &uuids) { reorderFinished(uuids); });
    // With `this` as the context object, the connection ends when the page is destroyed.
    connect(m_listView->scrollView(), &SliverScrollView::scrollOffsetChanged, this,
            [this] { checkLoadMore(); });

    if (AppBloc *appBloc = m_options.appBloc) {
        m_appEvents = new AppEventListener(
            appBloc, { QVAppEvent::logout },
            [this] {
                if (m_options.onReload)
                    m_options.onReload();
            },
            this);
    }
    // Matches the initial m_isLoading, so the page shows the indicator until its first content
    // arrives.
    showLoading(true, false);
}

ListPage::~ListPage() = default;

void ListPage::setContent(bool isLoading, const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    // Any call arms the next-page request again, even one that brings the same rows.
    m_loadMoreArmed = true;
    const bool wasLoading = m_isLoading;
    m_isLoading = isLoading;
    // While loading, the passed sections and items are ignored and the view keeps its previous
    // rows.
    if (!isLoading)
        m_listView->setList(sections, items);
    // The first call switches even if the loading state stays true, and without a fade because
    // m_contentSet is still false. Later calls switch only when the state changes, fading if the
    // page is visible.
    if (wasLoading != isLoading || !m_contentSet)
        showLoading(isLoading, m_contentSet && isVisible());
    m_contentSet = true;
}

void ListPage::setSortingKey(std::optional<QVSortingListType> listType, std::optional<QString> listId)
{
    // Affects later drops only: an order already being written has its own copies of the type and
    // id.
    m_options.sortingListType = listType;
    m_options.listId = std::move(listId);
}

void ListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_overlayAsked)
        return;
    // Set even when the environment has no overlay, so hiding and showing the page again doesn't
    // ask twice.
    m_overlayAsked = true;
    if (const auto overlay = WidgetEnvironment::of(this).listOverlay)
        overlay(this);
}

void ListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the two layers, so both must follow the page's size here, the hidden one
    // included.
    m_listView->setGeometry(rect());
    m_loadingLayer->setGeometry(rect());
}

void ListPage::checkLoadMore()
{
    if (!m_options.onLoadMore || !m_loadMoreArmed || m_isLoading || m_listView->isShowingEmptyView())
        return;
    SliverScrollView *scroll = m_listView->scrollView();
    const int remaining = scroll->maximumScrollOffset() - scroll->scrollOffset();
    // With a maximum offset of 1000, an offset of 899 leaves 101 and does nothing, while 900
    // leaves 100 and asks for the next page.
    if (remaining > loadMoreExtent)
        return;
    // Disarmed before the callback: if onLoadMore calls setContent directly, the arming done there
    // must not be overwritten afterwards.
    m_loadMoreArmed = false;
    m_options.onLoadMore();
}

void ListPage::reorderFinished(const QStringList &uuids)
{
    if (!m_options.sortingListType || !m_options.listId || !m_options.orderSaver)
        return;
    const QVSortingListType listType = *m_options.sortingListType;
    // The returned task is dropped on purpose; storeOrder takes its arguments by value, so it
    // doesn't depend on the page.
    storeOrder(m_options.orderSaver, listType, *m_options.listId, uuids);
}

void ListPage::showLoading(bool loading, bool animate)
{
    QWidget *incoming = loading ? m_loadingLayer : static_cast<QWidget *>(m_listView);
    QWidget *outgoing = loading ? static_cast<QWidget *>(m_listView) : m_loadingLayer;
    incoming->setGeometry(rect());
    if (animate) {
        ListContentSwitch::crossFade(incoming, outgoing, crossFadeMs);
    } else {
        incoming->show();
        // Both layers cover the same area, so the incoming one has to be on top.
        incoming->raise();
        outgoing->hide();
    }
}
