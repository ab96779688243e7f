/*
 * Keeps one drop target per widget as a direct child object, and tracks one drag through it.
 * didEnter must finish first, since its answer sets the flag that didLeave and didDrop check. The
 * callback may suspend, so the answer can arrive after the target is gone.
 */
#include "features/lists/common/qv_file_drop_target.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

QVFileDropTarget::QVFileDropTarget(QWidget *content, Callbacks callbacks)
    : QObject(content)
    , m_callbacks(std::move(callbacks))
{ }

QVFileDropTarget *QVFileDropTarget::attach(QWidget *content, Callbacks callbacks)
{
    // The old target is deleted at once, not later, so that of() can't find two on the same
    // widget.
    if (QVFileDropTarget *existing = of(content))
        delete existing;
    return new QVFileDropTarget(content, std::move(callbacks));
}

QVFileDropTarget *QVFileDropTarget::of(const QWidget *widget)
{
    // Searching direct children only keeps a target attached to a nested widget from being taken
    // for this one's.
    return widget ? widget->findChild<QVFileDropTarget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *QVFileDropTarget::content() const
{
    return static_cast<QWidget *>(parent());
}

QCoro::Task<bool> QVFileDropTarget::didEnter(QVFileDropData data)
{
    QPointer<QVFileDropTarget> self(this);
    std::optional<bool> answer;
    // The callback lives in this frame: the target may end while it answers.
    const auto onDragEnter = m_callbacks.onDragEnter;
    if (onDragEnter)
        answer = co_await onDragEnter(std::move(data));
    // Both a missing callback and a callback that returns no value leave the answer empty, which
    // counts as yes.
    const bool accepted = answer.value_or(true);
    if (self)
        self->m_accepted = accepted;
    co_return accepted;
}

void QVFileDropTarget::didLeave()
{
    if (m_accepted && m_callbacks.onDragLeave)
        m_callbacks.onDragLeave();
}

void QVFileDropTarget::didDrop(QVFileDropData data)
{
    if (!m_accepted)
        return;
    // Cleared before the callback runs, so another drop needs a new didEnter.
    m_accepted = false;
    if (m_callbacks.onDrop)
        m_callbacks.onDrop(std::move(data));
}

QList<PlatformFileData> QVFileDropTarget::localFiles(const QList<QUrl> &urls)
{
    QList<PlatformFileData> files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir())
            continue;
        PlatformFileData file;
        file.fileName = info.fileName();
        file.path = info.filePath();
        files.append(file);
    }
    return files;
}
