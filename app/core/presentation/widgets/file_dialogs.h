#pragma once

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// The file picker and the save dialog, shown without blocking, window-modal on the window of
// `context`. They start in the user's home folder.
class FileDialogs
{
public:
    // The chosen files; empty when the user cancelled. Files that cannot be read are left out, and
    // the user is told which.
    static QCoro::Task<QStringList> pickFiles(QWidget *context, QString caption, QString nameFilter,
                                              bool multiple);
    // The chosen path to save to; empty when the user cancelled.
    static QCoro::Task<QString> saveFile(QWidget *context, QString caption, QString suggestedName,
                                         QString nameFilter);

    // Whether the desktop's own dialogs may be used (the default). Where the desktop has none, Qt's
    // own dialog is shown either way; tests turn this off to type into Qt's dialog.
    static void setNativeDialogsAllowed(bool allowed);

    // Test seam: the next dialog answers these paths at once (none: cancelled).
    static void setNextPaths(QStringList paths);
    static void clearNextPaths();

private:
    static std::optional<QStringList> takeNextPaths();
};
