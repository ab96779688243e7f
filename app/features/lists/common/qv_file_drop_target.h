#pragma once

#include "core/domain/file_storage/platform_file_data.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// What a drop target is offered: the dragged files' names while the drag enters it, the files on
// the drop.
struct QVFileDropData
{
    std::optional<QStringList> fileNames;
    std::optional<QList<PlatformFileData>> files;
};

// Makes a widget (and everything inside it) a target for files dragged from the desktop. The
// window's drop dispatcher finds the innermost target under the pointer and asks it:
// `onDragEnter` answers whether it takes the files (none counts as yes); only a target that said
// yes gets `onDragLeave` and `onDrop`.
//
//     QVFileDropTarget::attach(row, { .onDragEnter = …, .onDrop = … });
//
// The target is a child object of the widget and ends with it.
class QVFileDropTarget : public QObject
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<QCoro::Task<std::optional<bool>>(QVFileDropData data)> onDragEnter;
        std::function<void(QVFileDropData data)> onDrop;
        std::function<void()> onDragLeave;
    };

    QVFileDropTarget(QWidget *content, Callbacks callbacks);
    static QVFileDropTarget *attach(QWidget *content, Callbacks callbacks);
    // The target that `widget` itself carries, if any.
    static QVFileDropTarget *of(const QWidget *widget);

    QWidget *content() const;
    bool accepted() const { return m_accepted; }

    // Asks `onDragEnter` (none counts as yes), keeps the answer as the accepted flag and returns it.
    QCoro::Task<bool> didEnter(QVFileDropData data);
    // `onDragLeave` when the target accepted; the flag stays.
    void didLeave();
    // When the target accepted: clears the flag and hands the files to `onDrop`; else nothing.
    void didDrop(QVFileDropData data);

    // The local files of a drag as file records: named by their last path segment, the path whole;
    // folders and non-local URLs are left out.
    static QList<PlatformFileData> localFiles(const QList<QUrl> &urls);

private:
    Callbacks m_callbacks;
    bool m_accepted = false;
};
