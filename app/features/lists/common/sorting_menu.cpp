/*
 * Carries a tap on the sort handle through to a saved mode. The button runs the menu's show, which
 * asks the list getter which list is meant, reads its stored order and starts the dialog as a
 * detached task. The dialog's callback then starts choose, which drops a repeated pick, schedules
 * the manual tip or saves through SaveSortingUseCase. The widget travels in a QPointer, because it
 * can be destroyed while a read or the dialog is pending.
 */
#include "features/lists/common/sorting_menu.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/save_sorting_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/ui_icons.h"
#include "features/lists/common/sorting_dialog.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

QCoro::Task<> showManualTip(QPointer<QWidget> context)
{
    // The tip is started by a timer, so the widget may have been destroyed or hidden since the
    // pick.
    if (!context || !context->isVisible())
        co_return;
    MessageDialogOptions options;
    options.imagePath = QStringLiteral("assets/images/popup/sort_manual.svg");
    co_await showMessageDialog(context,
                               { MDButtonInfo { Localization::text(QStringLiteral("ok_thanks")), true, {} } },
                               Localization::text(QStringLiteral("sort_manually_tip_description")),
                               Localization::text(QStringLiteral("sort_manually_tip")), options);
}

QCoro::Task<> openDialog(QPointer<QWidget> context, SortingMenu::Dependencies services,
                         QVSortingListType listType, QString listId, std::optional<QVSortingType> stored)
{
    if (!context)
        co_return;
    // Without a stored order the dialog opens on creationDateAsc, but `stored` goes on empty, so
    // picking that same mode is not taken for a repeat and still reaches the save.
    co_await SortingDialog::show(context, stored.value_or(QVSortingType::creationDateAsc),
                                 [context, services, listType, listId, stored](QVSortingType picked) {
                                     AppErrorZone::runDetached(SortingMenu::choose(
                                         context, services, listType, listId, stored, picked));
                                 });
}

QCoro::Task<> openMenu(QPointer<QWidget> context, SortingMenu::Dependencies services,
                       QVSortingListType listType, QString listId)
{
    const std::optional<QVSorting> sorting = co_await services.repository->getSorting(listId, listType);
    // A row marked deleted no longer counts.
    std::optional<QVSortingType> stored;
    if (sorting && sorting->state != QVObjectState::deleted)
        stored = sorting->type;
    // SortingDialog::show completes only when the dialog closes, so it is not awaited here.
    AppErrorZone::runDetached(openDialog(context, services, listType, listId, stored));
}

} // namespace

SortingMenu::SortingMenu(ListGetter listGetter_, Dependencies services)
    : listGetter(std::move(listGetter_))
    , m_services(std::move(services))
{ }

QCoro::Task<> SortingMenu::show(QWidget *context) const
{
    auto [listType, listId] = listGetter();
    // The arguments are copied into the coroutine of openMenu, so the task does not need this
    // menu, or the button that owns it, to stay alive.
    return openMenu(QPointer<QWidget>(context), m_services, listType, std::move(listId));
}

QCoro::Task<> SortingMenu::choose(QWidget *context, Dependencies services, QVSortingListType listType,
                                  QString listId, std::optional<QVSortingType> stored, QVSortingType picked)
{
    if (stored && *stored == picked)
        co_return;
    if (picked == QVSortingType::manually) {
        // Nothing is stored: the first dragged row stores the manual order.
        const QPointer<QWidget> guard(context);
        QTimer::singleShot(tipDelayMs, [guard] { AppErrorZone::runDetached(showManualTip(guard)); });
        co_return;
    }
    // The use case is a temporary that lives until the end of this statement, so its call must be
    // awaited right here.
    co_await SaveSortingUseCase(services.repository, services.clock, services.changes, listType, listId,
                                picked)
        .call();
}

SortingMenuButton::SortingMenuButton(SortingMenu menu, QWidget *parent)
    : QWidget(parent)
    , m_menu(std::move(menu))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize SortingMenuButton::sizeHint() const
{
    return QSize(36, 36);
}

void SortingMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap handle = UiIcons::dragIndicator().pixmap(26, 26);
    QPixmap white(handle.size());
    white.fill(Qt::transparent);
    QPainter tint(&white);
    tint.drawPixmap(0, 0, handle);
    // SourceIn keeps the alpha already drawn and replaces the colour, so the fill turns the handle
    // white and leaves the rest transparent.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(white.rect(), Qt::white);
    tint.end();
    // At the fixed size of 36 by 36 the image lands at x = 10, y = 5.
    painter.drawPixmap(width() - 26, (height() - 26) / 2, white);
}

void SortingMenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it, so leaving
    // before the release cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        AppErrorZone::runDetached(m_menu.show(this));
}
