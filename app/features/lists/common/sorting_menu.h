#pragma once

#include "core/common/required.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

class DataChangeNotifier;
class SortingRepository;

// The choice of how a list is sorted. `show` reads the list's stored order and opens the sort
// dialog with the current mode marked; a pick stores the mode (the default mode and the reset
// delete the stored order), the current mode changes nothing, and "manually" stores nothing but
// explains, a moment later and only while the list is still shown, that dragging a row sorts it.
class SortingMenu
{
public:
    using ListGetter = std::function<std::pair<QVSortingListType, QString>()>;
    struct Dependencies
    {
        Required<SortingRepository> repository;
        ServerClock clock;
        Required<DataChangeNotifier> changes;
    };

    SortingMenu(ListGetter listGetter, Dependencies services);

    // Completes once the dialog is open, not when a choice is made.
    QCoro::Task<> show(QWidget *context) const;

    // What a pick does, with the stored order as `show` found it.
    static QCoro::Task<> choose(QWidget *context, Dependencies services, QVSortingListType listType,
                                QString listId, std::optional<QVSortingType> stored, QVSortingType picked);

    // How long the manual-order tip waits for the dialog to have gone.
    static constexpr int tipDelayMs = 100;

    ListGetter listGetter;

private:
    Dependencies m_services;
};

// The view of the menu: a tap area 36 wide with the drag handle at its right end; a tap shows the
// menu.
class SortingMenuButton : public QWidget
{
    Q_OBJECT

public:
    explicit SortingMenuButton(SortingMenu menu, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SortingMenu m_menu;
};
