#pragma once

#include "core/presentation/widgets/md_button_info.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <qcoro/qcorotask.h>

#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

// The standard message dialogs. Each shows a `MessageDialog` on the root navigator of `context`'s
// window and completes when the dialog closes. Note the order of the texts: message, then title.

struct MessageDialogOptions
{
    QString iconName;
    QString imagePath;
    std::optional<Qt::Alignment> messageAlign;
    std::optional<QColor> titleColor;
};

QCoro::Task<> showMessageDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message, QString title,
                                MessageDialogOptions options = {});
QCoro::Task<> showInfoDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message, QString title);
QCoro::Task<> showSuccessDialog(QWidget *context, QList<MDButtonInfo> buttons, QString message,
                                QString title);
// Without buttons: one primary "try_again_title" that only closes. Plays the failure sound first.
QCoro::Task<> showErrorDialog(QWidget *context, QString message, QString title,
                              QList<MDButtonInfo> buttons = {});
QCoro::Task<> showNetworkErrorDialog(QWidget *context, std::optional<int> errorCode = std::nullopt);
QCoro::Task<> showInternalServerErrorDialog(QWidget *context, std::function<void()> logoutAction);
QCoro::Task<> showEditCancelledObjectError(QWidget *context);
QCoro::Task<> showConfirmationDialog(QWidget *context, QString message, std::function<void()> confirmAction,
                                     QString title, std::optional<QString> positiveTitle = std::nullopt,
                                     std::optional<QString> negativeTitle = std::nullopt);
QCoro::Task<> showFastActionsDialog(QWidget *context);
QCoro::Task<> showFileSizeLimitDialog(QWidget *context);

// Test seam: the next message dialog is not shown but answered at once, as if its button at an
// index had been pressed (its action runs) or Esc had closed it. Arming again replaces answers that
// no dialog took.
class MessageDialogTestSeam
{
public:
    struct Answered
    {
        QString title;
        QString message;
        QList<MDButtonInfo> buttons;
        QString iconName;
    };

    static void answerNextWithButton(int index);
    // The next dialogs in turn, for a chain whose later dialog may open before the call that
    // starts it returns.
    static void answerNextWithButtons(std::initializer_list<int> indexes);
    static void answerNextWithEscape();
    static void clear();
    // Whether an answer is still waiting for its dialog.
    static bool isArmed();
    // The dialog that the last answer went to.
    static std::optional<Answered> lastAnswered();

private:
    friend QCoro::Task<> showMessageDialog(QWidget *, QList<MDButtonInfo>, QString, QString,
                                           MessageDialogOptions);
    static bool consume(const QString &title, const QString &message, const QList<MDButtonInfo> &buttons,
                        const QString &iconName);
};
