/*
 * Opens the standard message dialogs as coroutine tasks. The specific functions choose buttons,
 * translated texts and a picture, and all of them end in showMessageDialog(), some by way of the
 * info or error dialog. That function first offers the dialog to the test seam, which, when armed,
 * runs the chosen button's action without creating a widget; otherwise it builds the card and
 * waits for it to close. The seam's answers live in one object for the whole process, so an unused
 * answer goes to whichever dialog is opened next.
 */
#include "core/presentation/widgets/message_dialogs.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/dialog_environment.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/widget_environment.h"

#include <deque>

namespace {
constexpr int dialogWidth = 350;
const QString classicAppIcon = QStringLiteral("assets/icons/app/icon_classic.svg");
const QString successPicture = QStringLiteral("assets/images/popup/success.svg");
const QString errorPicture = QStringLiteral("assets/images/popup/error.svg");
const QString fastActionsPicture = QStringLiteral("assets/images/popup/fast_actions.svg");
const QString failSound = QStringLiteral("assets/sounds/fail.wav");

// An empty queue means that dialogs are really shown, whereas an entry without a value is an
// answer like the others. `last` stays until another dialog is answered or clear() is called.
struct SeamState
{
    std::deque<std::optional<int>> next; // oldest first; none: Esc
    std::optional<MessageDialogTestSeam::Answered> last;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

// Falls back to the classic icon when no dialog environment is reachable from the context.
QString appIconName(const QWidget *context)
{
    const std::shared_ptr<DialogEnvironment> environment = WidgetEnvironment::of(context).dialogs;
    return environment ? environment->appIconName() : classicAppIcon;
}
} // namespace

void MessageDialogTestSeam::answerNextWithButton(int index)
{
    seam().next = { index };
}

void MessageDialogTestSeam::answerNextWithButtons(std::initializer_list<int> indexes)
{
    // With { 0, 1 } the first dialog gets button 0 and the second button 1; a third would be
    // shown.
    seam().next.assign(indexes.begin(), indexes.end());
}

void MessageDialogTestSeam::answerNextWithEscape()
{
    // This is a queue with one valueless entry, not an empty queue, so isArmed() turns true.
    seam().next = { std::nullopt };
}

void MessageDialogTestSeam::clear()
{
    // Drops the waiting answers and also the record of the last answered dialog.
    seam() = {};
}

bool MessageDialogTestSeam::isArmed()
{
    return !seam().next.empty();
}

std::optional<MessageDialogTestSeam::Answered> MessageDialogTestSeam::lastAnswered()
{
    return seam().last;
}

// Returns true when the dialog has been answered and must not be shown. An index outside the list,
// or a button without an action, still uses up the answer but runs nothing.
bool MessageDialogTestSeam::consume(const QString &title, const QString &message,
                                    const QList<MDButtonInfo> &buttons, const QString &iconName)
{
    SeamState &state = seam();
    if (state.next.empty())
        return false;
    // The answer is removed and the dialog recorded before the action runs, because the action may
    // open another dialog that calls consume() again. That one then finds the next answer, and
    // lastAnswered() reports it rather than the outer one.
    const std::optional<int> index = state.next.front();
    state.next.pop_front();
    state.last = Answered { title, message, buttons, iconName };
    if (index && *index >= 0 && *index < buttons.size() && buttons[*index].action)
        buttons[*index].action();
    return true;
}

// The texts and buttons are taken by value because a coroutine can outlive its caller's arguments
// while it is suspended. The functions below are not coroutines themselves; they hand on the task
// made here.
QCoro::Task<> showMessageDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message, QString title,
                                MessageDialogOptions options)
{
    if (MessageDialogTestSeam::consume(title, message, buttons, options.iconName))
        co_return;
    // MessageDialog takes the title first and then the message, the reverse of the order used by
    // the functions here.
    auto *dialog = new MessageDialog(title, message, buttons,
                                     { .iconName = options.iconName,
                                       .imagePath = options.imagePath,
                                       .titleColor = options.titleColor,
                                       .messageAlign = options.messageAlign });
    co_await showAnimatedDialog(context, new RoundedDialog(dialogWidth, dialog), false);
}

QCoro::Task<> showInfoDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message, QString title)
{
    return showMessageDialog(context, std::move(buttons), std::move(message), std::move(title),
                             { .iconName = appIconName(context) });
}

QCoro::Task<> showSuccessDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message, QString title)
{
    return showMessageDialog(context, std::move(buttons), std::move(message), std::move(title),
                             { .iconName = successPicture });
}

QCoro::Task<> showErrorDialog(QWidget *context, QString message, QString title, QList<MDButtonInfo> buttons)
{
    // The sound is requested before the dialog is offered to the seam, so it also plays for a
    // dialog that a test answers. Without an environment the error is silent.
    if (const std::shared_ptr<DialogEnvironment> environment = WidgetEnvironment::of(context).dialogs)
        environment->playSound(failSound);
    if (buttons.isEmpty())
        buttons = { MDButtonInfo { translate(QStringLiteral("try_again_title")), true, {} } };
    return showMessageDialog(context, std::move(buttons), std::move(message), std::move(title),
                             { .iconName = errorPicture });
}

QCoro::Task<> showNetworkErrorDialog(QWidget *context, std::optional<int> errorCode)
{
    QString title = translate(QStringLiteral("network_error_title"));
    // An error code of 503 adds a space and "503" to the translated title; without a code the
    // title stays as it is.
    if (errorCode)
        title += QLatin1Char(' ') + QString::number(*errorCode);
    return showErrorDialog(context, translate(QStringLiteral("network_error_msg")), title);
}

// The only button carries the logout action, so closing the dialog with Esc does not log out.
QCoro::Task<> showInternalServerErrorDialog(QWidget *context, std::function<void()> logoutAction)
{
    return showErrorDialog(
        context, translate(QStringLiteral("sync_error_msg")), translate(QStringLiteral("sync_error_title")),
        { MDButtonInfo { translate(QStringLiteral("logout_title")), true, std::move(logoutAction) } });
}

QCoro::Task<> showEditCancelledObjectError(QWidget *context)
{
    return showErrorDialog(context, translate(QStringLiteral("edit_cancelled_object_error")),
                           translate(QStringLiteral("error_title")),
                           { MDButtonInfo { translate(QStringLiteral("ok_got_it")), true, {} } });
}

// The confirming button is at index 0 and the declining one at index 1, which is what the seam's
// indexes refer to. The returned task carries no answer: the caller learns of a confirmation only
// through confirmAction. No options are passed, so the dialog has no picture.
QCoro::Task<> showConfirmationDialog(QWidget *context, QString message, std::function<void()> confirmAction,
                                     QString title, std::optional<QString> positiveTitle,
                                     std::optional<QString> negativeTitle)
{
    QList<MDButtonInfo> buttons { MDButtonInfo { positiveTitle.value_or(translate(QStringLiteral("yes"))),
                                                 true, std::move(confirmAction) },
                                  MDButtonInfo {
                                      negativeTitle.value_or(translate(QStringLiteral("no"))), false, {} } };
    return showMessageDialog(context, std::move(buttons), std::move(message), std::move(title));
}

QCoro::Task<> showFastActionsDialog(QWidget *context)
{
    QList<MDButtonInfo> buttons { MDButtonInfo { translate(QStringLiteral("ok_got_it")), true, {} },
                                  MDButtonInfo { translate(QStringLiteral("dont_show_again")), false,
                                                 [environment = WidgetEnvironment::of(context).dialogs] {
                                                     if (environment)
                                                         environment->setNeedsShowFastActions(false);
                                                 } } };
    return showMessageDialog(context, std::move(buttons),
                             translate(QStringLiteral("fast_actions_description")),
                             translate(QStringLiteral("fast_actions")), { .iconName = fastActionsPicture });
}

QCoro::Task<> showFileSizeLimitDialog(QWidget *context)
{
    return showInfoDialog(context, { MDButtonInfo { translate(QStringLiteral("ok_got_it")), true, {} } },
                          translate(QStringLiteral("max_file_size_description")),
                          translate(QStringLiteral("max_file_size_title")));
}
