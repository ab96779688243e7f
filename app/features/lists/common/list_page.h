#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppBloc;
class AppEventListener;
class ListOrderSaver;
class LoadingIndicator;
class QVListView;

// The body of every sectioned object list: a loading indicator while the content is not there,
// the list's placeholder while it has no rows, else the rows under their section headers.
//
// The page keeps no state of the list: its screen hands it each new content (`setContent`). It
// asks for the next page near the end of the list (once per content), asks its screen to reload
// after each finished synchronisation and after a logout, and stores the order the user gives the
// rows by dragging them as the list's manual order (when the list has a list type and an id).
class ListPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadingIndicatorSize = 56;
    static constexpr int crossFadeMs = 300;
    // `onLoadMore` runs once less than this is left to scroll below the visible rows.
    static constexpr int loadMoreExtent = 100;

    using HeaderBuilder = std::function<QWidget *()>;
    using PlaceholderBuilder = std::function<QWidget *()>;
    using SectionHeaderBuilder = std::function<QWidget *(const ListSection &section, int sectionIndex)>;
    // `index` is the row's index in the content's items, not its place on screen.
    using ItemBuilder = std::function<QWidget *(const ListItemRef &item, int index)>;
    using CanDrag = std::function<bool(const QString &uuid, QVObjectType type)>;

    struct Options
    {
        // Key of the list's stored order; without both a reorder stores nothing.
        std::optional<QVSortingListType> sortingListType;
        std::optional<QString> listId;
        HeaderBuilder headerBuilder;
        PlaceholderBuilder placeholderBuilder;
        SectionHeaderBuilder sectionHeaderBuilder;
        ItemBuilder itemBuilder;
        bool isReorderable = false;
        // Rows for which it answers true can also be dropped on other drop targets.
        CanDrag canDrag;
        std::function<void()> onReload;
        std::function<void()> onLoadMore;
        std::optional<QMargins> padding;
        // The app-wide state holder whose synchronisations and logouts reload the page; without it
        // the page reloads only when its screen asks.
        AppBloc *appBloc = nullptr;
        // Where a manual order goes; without it a reorder stores nothing.
        std::shared_ptr<ListOrderSaver> orderSaver;
    };

    explicit ListPage(Options options, QWidget *parent = nullptr);
    ~ListPage() override;

    // The screen's current content; each call counts as a rebuild of the page.
    void setContent(bool isLoading, const QList<ListSection> &sections, const QList<ListItemRef> &items);
    // The stored-order key, for screens whose list changes under the same page (the day of a plan).
    void setSortingKey(std::optional<QVSortingListType> listType, std::optional<QString> listId);

    bool isLoading() const { return m_isLoading; }
    QVListView *listView() const { return m_listView; }
    LoadingIndicator *loadingIndicator() const { return m_loading; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // What the window's environment shows over every list page is added when the page first shows.
    void showEvent(QShowEvent *event) override;

private:
    void checkLoadMore();
    void reorderFinished(const QStringList &uuids);
    void showLoading(bool loading, bool animate);

    Options m_options;
    QVListView *m_listView;
    QWidget *m_loadingLayer;
    LoadingIndicator *m_loading;
    AppEventListener *m_appEvents = nullptr;
    bool m_isLoading = true;
    bool m_loadMoreArmed = true;
    bool m_contentSet = false;
    bool m_overlayAsked = false;
};
