#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class DailyPlanBloc;
class ListPage;
class ListPlaceholder;
class QWidget;
struct ListInfo;

// One day of the daily plan, a list page fed from the day cache of the state holder: the loading
// indicator until the day is read, then its sections and rows, or the empty-day view. It is
// rebuilt only when the day's list is a new one. The order the user gives the rows is stored
// under this page's day.
class DailyPlanListPage : public QWidget
{
    Q_OBJECT

public:
    DailyPlanListPage(DailyPlanBloc *bloc, QDateTime day, QWidget *parent = nullptr);

    const QDateTime &day() const { return m_day; }
    bool isLoading() const { return !m_shown; }
    // The empty-day text shown, or empty while there are rows or nothing is read yet.
    QString placeholderText() const;
    int rowCount() const;
    ListPage *listPage() const { return m_page; }

private:
    void render();
    QWidget *buildRow(const std::shared_ptr<const ListInfo> &info, int index);
    QWidget *buildPlaceholder();

    QPointer<DailyPlanBloc> m_bloc;
    QDateTime m_day;
    std::shared_ptr<const ListInfo> m_shown;
    ListPage *m_page = nullptr;
    QPointer<ListPlaceholder> m_placeholder;
};
