/*
 * Asks the user for files to open or a path to save to, as coroutines that suspend while a dialog
 * is open. Both entry points first take any paths set in advance; without them they build a dialog
 * and wait for its answer through an awaiter that resumes them from the event loop. Picked files
 * are then checked for readability, and the unreadable ones are named in an error dialog. A save
 * path is returned as it was chosen.
 */
#include "core/presentation/widgets/file_dialogs.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>

#include <coroutine>

namespace {

bool nativeDialogsAllowed = true;

// No value means that a real dialog is shown; an empty list is a value, and stands for a cancelled
// dialog.
std::optional<QStringList> &nextPaths()
{
    static std::optional<QStringList> paths;
    return paths;
}

// The answer of a dialog that is deleted on close. Its deletion is scheduled before it emits
// `finished`, so an answer queued to the dialog itself would go with it and the waiting coroutine
// would never resume. The files are read when it finishes, and the coroutine resumes from the event
// loop, outside the dialog's own key and button handling. A dialog that goes away unanswered (its
// window was closed) counts as cancelled.
class DialogAnswer
{
public:
    explicit DialogAnswer(QFileDialog *dialog)
        : m_dialog(dialog)
    { }
    // Both connections capture `this`, so they must not outlive the awaiter.
    ~DialogAnswer() { disconnect(); }
    DialogAnswer(const DialogAnswer &) = delete;
    DialogAnswer &operator=(const DialogAnswer &) = delete;

    // With the dialog already gone nothing would ever signal, so the coroutine goes straight on
    // with an empty list.
    bool await_ready() const noexcept { return m_dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_awaiting = awaiting;
        m_finished = QObject::connect(m_dialog, &QDialog::finished, m_dialog, [this](int result) {
            if (result == QDialog::Accepted && m_dialog)
                m_files = m_dialog->selectedFiles();
            resumeLater();
        });
        // Covers a dialog deleted without `finished`: `m_files` is still empty then, which callers
        // read as cancelled.
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, QCoreApplication::instance(),
                                       [this] { resumeLater(); });
    }

    QStringList await_resume() { return std::move(m_files); }

private:
    void disconnect()
    {
        QObject::disconnect(m_finished);
        QObject::disconnect(m_destroyed);
    }

    void resumeLater()
    {
        // Disconnecting first keeps the deletion that follows `finished` from queueing a second
        // resume of the same coroutine. The queued call holds a copy of the handle and does not
        // need this object.
        disconnect();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [awaiting = m_awaiting] { awaiting.resume(); },
            Qt::QueuedConnection);
    }

    QPointer<QFileDialog> m_dialog;
    QStringList m_files;
    std::coroutine_handle<> m_awaiting;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

QFileDialog *makeDialog(QWidget *context, const QString &caption, const QString &start,
                        const QString &nameFilter)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, caption, start, nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !nativeDialogsAllowed);
    return dialog;
}

QCoro::Task<QStringList> runDialog(QFileDialog *dialog)
{
    // `open` returns at once, and the awaiter connects before control goes back to the event loop,
    // so the user's answer is not missed.
    dialog->open();
    DialogAnswer answer(dialog);
    co_return co_await answer;
}

} // namespace

void FileDialogs::setNativeDialogsAllowed(bool allowed)
{
    nativeDialogsAllowed = allowed;
}

void FileDialogs::setNextPaths(QStringList paths)
{
    nextPaths() = std::move(paths);
}

void FileDialogs::clearNextPaths()
{
    nextPaths().reset();
}

std::optional<QStringList> FileDialogs::takeNextPaths()
{
    // Moving out of an optional leaves it holding a value, so without the reset the next dialog
    // would also be answered, with a moved-from list.
    std::optional<QStringList> paths = std::move(nextPaths());
    nextPaths().reset();
    return paths;
}

QCoro::Task<QStringList> FileDialogs::pickFiles(QWidget *context, QString caption, QString nameFilter,
                                                bool multiple)
{
    // The context can be destroyed while the dialog is open, so it is watched rather than kept as
    // a plain pointer.
    QPointer<QWidget> anchor(context);
    QStringList paths;
    if (auto next = takeNextPaths()) {
        paths = std::move(*next);
        // Keeps to what a single-file dialog could return: three paths set in advance become the
        // first one.
        if (!multiple && paths.size() > 1)
            paths.resize(1);
    } else {
        QFileDialog *dialog = makeDialog(context, caption, QDir::homePath(), nameFilter);
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        paths = co_await runDialog(dialog);
    }
    QStringList readable;
    QStringList unreadable;
    // Paths set in advance are checked as well. A folder fails `isFile` and so counts as
    // unreadable.
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable())
            readable.append(path);
        else
            unreadable.append(info.fileName());
    }
    // Without a living context there is nothing to show the message on; the readable files are
    // still returned.
    if (!unreadable.isEmpty() && anchor)
        co_await showErrorDialog(
            anchor,
            translate(QStringLiteral("files_not_readable"),
                      { { QStringLiteral("names"), unreadable.join(QStringLiteral(", ")) } }),
            translate(QStringLiteral("error_title")));
    co_return readable;
}

QCoro::Task<QString> FileDialogs::saveFile(QWidget *context, QString caption, QString suggestedName,
                                           QString nameFilter)
{
    if (auto paths = takeNextPaths())
        co_return paths->value(0);
    // A bare name is suggested in the home folder, not in the program's working folder.
    QFileDialog *dialog = makeDialog(context, caption, QDir::home().filePath(suggestedName), nameFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Suggesting "report.pdf" makes "pdf" the suffix added to a typed name that has none.
    dialog->setDefaultSuffix(QFileInfo(suggestedName).suffix());
    const QStringList chosen = co_await runDialog(dialog);
    co_return chosen.value(0);
}
