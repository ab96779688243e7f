#pragma once

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// The desktop's file picker and save dialog, shown without blocking. Tests set the answer of the
// next dialog instead of showing one.
class FileDialogs
{
public:
    // The chosen files; empty when the user cancelled.
    static QCoro::Task<QStringList> pickFiles(QWidget *context, QString caption, QString nameFilter,
                                              bool multiple);
    // The chosen path to save to; empty when the user cancelled.
    static QCoro::Task<QString> saveFile(QWidget *context, QString caption, QString suggestedName,
                                         QString nameFilter);

    // Test seam: the next dialog answers these paths at once (none: cancelled).
    static void setNextPaths(QStringList paths);
    static void clearNextPaths();

private:
    static std::optional<QStringList> takeNextPaths();
};
