/*
 * Runs one checklist page from opening to teardown and picks where it appears. The navigation
 * function pushes the screen on the page stack of the editor around the context, or else shows it
 * in a modal sheet, and in both cases waits for that call to finish. Closing asks the host that
 * holds the screen to remove it. The close callback runs in the destructor, so it does not depend
 * on which way the page went.
 */
#include "features/edit/checklist/checklist_screen.h"

#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/checklist/checklist_body.h"
#include "features/shared/edit/edit_dialog_scaffold.h"

#include <QtWidgets/QBoxLayout>

namespace {

constexpr int pageHeight = 640;
constexpr int pageWidth = 720;

} // namespace

ChecklistScreen::ChecklistScreen(std::shared_ptr<TransactionRunner> transactions,
                                 std::shared_ptr<DataChangeNotifier> changes,
                                 std::optional<TaskInfo> taskInfo, std::optional<QDateTime> day,
                                 std::function<void()> onClosed, QWidget *parent)
    : QWidget(parent)
    , m_onClosed(std::move(onClosed))
{
    m_bloc = new ChecklistBloc(std::move(transactions), std::move(changes), std::move(taskInfo), day);
    // The body keeps this callback, so a guarded pointer makes a late call do nothing once the
    // screen is gone.
    QPointer<ChecklistScreen> self(this);
    m_body = new ChecklistBody(m_bloc, [self] {
        if (self)
            self->close();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    m_bloc->add(ChecklistInit {});
}

ChecklistScreen::~ChecklistScreen()
{
    // The body goes first, while the bloc it was built on has not been released. Left to QWidget,
    // the child would be deleted only after this destructor's body had run.
    delete m_body;
    if (m_bloc)
        m_bloc->release();
    // The callback is moved out before the call, so m_onClosed is already empty while it runs.
    if (const std::function<void()> onClosed = std::exchange(m_onClosed, {}))
        onClosed();
}

void ChecklistScreen::close()
{
    // popPage names no page, so it is called only when this screen is the top one; from a covered
    // page it would act on another page.
    if (EditDialogScaffold *frame = EditDialogScaffold::of(this); frame && frame->topPage() == this) {
        frame->popPage();
        return;
    }
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

QCoro::Task<> navigateToChecklist(QWidget *context, std::function<void()> onClosed,
                                  std::optional<QDateTime> day, TaskInfo taskInfo,
                                  std::shared_ptr<TransactionRunner> transactions,
                                  std::shared_ptr<DataChangeNotifier> changes)
{
    if (EditDialogScaffold *frame = EditDialogScaffold::of(context)) {
        co_await frame->pushPage(new ChecklistScreen(transactions, changes, taskInfo, day, onClosed));
        co_return;
    }
    ModalSheetOptions options;
    options.desktopDialogHeight = pageHeight;
    options.desktopDialogWidth = pageWidth;
    options.showOnTopOfPreviousDialog = true;
    co_await showPlatformModalBottomSheet(
        context,
        [transactions, changes, taskInfo, day, onClosed](QWidget *) -> QWidget * {
            return new ChecklistScreen(transactions, changes, taskInfo, day, onClosed);
        },
        options);
}
