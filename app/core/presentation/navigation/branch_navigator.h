#pragma once

#include "core/presentation/navigation/qv_route.h"

#include <QtCore/QVariant>
#include <QtWidgets/QStackedWidget>

#include <memory>

// The result of one page: set when the page leaves its stack (popped with a value, or removed).
class PageResult : public QObject
{
    Q_OBJECT

public:
    bool isDone() const { return m_done; }
    const QVariant &value() const { return m_value; }
    // The first call counts; later ones are ignored.
    void complete(const QVariant &value);

Q_SIGNALS:
    void completed();

private:
    bool m_done = false;
    QVariant m_value;
};

// The page stack of one branch of the navigation shell: the top page is shown, the pages under it
// stay alive.
class BranchNavigator : public QStackedWidget
{
    Q_OBJECT

public:
    explicit BranchNavigator(const RouteBranch &branch, QWidget *parent = nullptr);
    ~BranchNavigator() override;

    const RouteBranch &branch() const { return m_branch; }
    int index() const { return m_branch.index; }

    bool isEmpty() const { return m_pages.isEmpty(); }
    int depth() const { return static_cast<int>(m_pages.size()); }
    QStringList locations() const;
    QString topLocation() const;
    QWidget *topPage() const;
    QWidget *pageAt(int position) const;

    // Makes the stack a single page of `match`. The first page is kept when it already shows the
    // same location; every other page leaves the stack.
    void resetTo(const RouteMatch &match);
    std::shared_ptr<PageResult> push(const RouteMatch &match);
    // Removes the top page (never the last one) and completes it with `result`.
    bool pop(const QVariant &result);
    // Removes every page above the first one.
    void popToFirst();

    // Completes the results of the pages that left the stack. The router calls it once a change is
    // complete and announced, since a waiting caller may navigate again at once.
    void completeFinished();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Page
    {
        QString location;
        QWidget *widget = nullptr;
        std::shared_ptr<PageResult> result;
        RouteMatch match;
        // Built before the interface language changed: built again before it shows.
        bool stale = false;
    };

    Page makePage(const RouteMatch &match);
    void removePage(const Page &page, const QVariant &result);
    // Shows the page at `position`, first building it again when it is stale.
    void showPage(qsizetype position);
    void rebuildIfStale(qsizetype position);

    RouteBranch m_branch;
    QList<Page> m_pages;
    QList<std::pair<std::shared_ptr<PageResult>, QVariant>> m_finished;
};
