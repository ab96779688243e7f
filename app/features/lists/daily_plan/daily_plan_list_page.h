#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class DailyPlanBloc;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
struct ListInfo;

// One day of the daily plan: the loading indicator until the day is read, then its sections and
// rows, or the empty-day text. It is rebuilt only when the day's list is a new one.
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

private:
    void render();
    void showList(const ListInfo &info);
    void showPlaceholder();

    QPointer<DailyPlanBloc> m_bloc;
    QDateTime m_day;
    std::shared_ptr<const ListInfo> m_shown;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_placeholder = nullptr;
    QScrollArea *m_scroll = nullptr;
    QString m_placeholderText;
    int m_rowCount = 0;
};
