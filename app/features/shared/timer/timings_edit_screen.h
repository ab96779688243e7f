#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_navigation.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class DateItem;
class QPushButton;
class TimingsEditBloc;
struct TimingsEditState;

// The timing editor page: the start and stop rows, save and cancel in its bar, and the delete
// button for a stored timing. Save and delete close the page at once; the write goes on, and
// `onClose` runs once, after the page is gone and its write is done.
class TimingsEditScreen : public QWidget
{
    Q_OBJECT

public:
    TimingsEditScreen(TimerDependencies services, TimerNavigation navigation,
                      std::shared_ptr<const TimingItemInfo> row, std::function<void()> onClose,
                      QWidget *parent = nullptr);
    ~TimingsEditScreen() override;

    TimingsEditBloc *bloc() const { return m_bloc; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *deleteButton() const { return m_delete; }
    DateItem *startItem() const { return m_start; }
    DateItem *stopItem() const { return m_stop; }

    void save();
    void cancel();
    // Asks for confirmation, then deletes.
    void requestDelete();

    // "March 5   10:15", in the application's language and the device's time pattern.
    static QString formatDate(const QDateTime &date, const DeviceSettings &settings);

private:
    void render(const TimingsEditState &state);
    void pick(bool start);
    void closePage();

    TimerNavigation m_navigation;
    std::shared_ptr<const DeviceSettings> m_deviceSettings; // set before the services move on
    TimingsEditBloc *m_bloc;
    std::function<void()> m_onClose;
    DateItem *m_start;
    DateItem *m_stop;
    QPushButton *m_save;
    QPushButton *m_delete;
};

// Pushes the editor over the page stack of `context` (a window of its own when there is none).
void navigateToTimingsEdit(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                           std::function<void()> onClose, std::shared_ptr<const TimingItemInfo> row);
