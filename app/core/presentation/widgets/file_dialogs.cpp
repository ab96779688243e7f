#include "core/presentation/widgets/file_dialogs.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>
#include <qcoro/qcorosignal.h>

namespace {
std::optional<QStringList> &nextPaths()
{
    static std::optional<QStringList> paths;
    return paths;
}

QCoro::Task<QStringList> runDialog(QFileDialog *dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard || result != QDialog::Accepted)
        co_return QStringList();
    co_return guard->selectedFiles();
}
} // namespace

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
    std::optional<QStringList> paths = std::move(nextPaths());
    nextPaths().reset();
    return paths;
}

QCoro::Task<QStringList> FileDialogs::pickFiles(QWidget *context, QString caption, QString nameFilter,
                                                bool multiple)
{
    if (auto paths = takeNextPaths()) {
        if (!multiple && paths->size() > 1)
            paths->resize(1);
        co_return *paths;
    }
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, caption, QString(), nameFilter);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    co_return co_await runDialog(dialog);
}

QCoro::Task<QString> FileDialogs::saveFile(QWidget *context, QString caption, QString suggestedName,
                                           QString nameFilter)
{
    if (auto paths = takeNextPaths())
        co_return paths->value(0);
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, caption, suggestedName, nameFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const QStringList chosen = co_await runDialog(dialog);
    co_return chosen.value(0);
}
