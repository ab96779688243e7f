/*
 * Translates the native window's drag events into calls on drop targets. The event filter starts
 * coroutines for enter and move that ask the target under the pointer whether it accepts, and a
 * drop goes to the remembered target or to the fallback handler. Separate pointers hold the target
 * being asked, the one that has answered and the one remembered past an exit. Answers arrive
 * asynchronously, so a generation number discards those that belong to an earlier drag.
 */
#include "features/file_drop/qv_file_drop_event_dispatcher.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/lists/common/qv_file_drop_target.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

QStringList namesOf(const QMimeData *data)
{
    QStringList names;
    if (!data)
        return names;
    for (const PlatformFileData &file : QVFileDropTarget::localFiles(data->urls()))
        names.append(file.fileName);
    return names;
}

// Only drags of local files are ours; other drags (text, web links, rows) go on to the widgets.
bool carriesFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file among web links is enough to claim the whole drag.
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

QvFileDropEventDispatcher::QvFileDropEventDispatcher(QWidget *window, QWidget *hintParent,
                                                     DropHandler dropWithoutTarget)
    : QObject(window)
    , m_window(window)
    , m_hintParent(hintParent)
    , m_dropWithoutTarget(std::move(dropWithoutTarget))
{
    watchWindow();
}

QvFileDropEventDispatcher::~QvFileDropEventDispatcher()
{
    removeHint();
}

void QvFileDropEventDispatcher::watchWindow()
{
    if (!m_window)
        return;
    m_window->setAcceptDrops(true);
    // The native window gets the drag before any widget; until it exists, wait for it.
    m_window->installEventFilter(this);
    if (QWindow *native = m_window->windowHandle())
        native->installEventFilter(this);
}

QVFileDropTarget *QvFileDropEventDispatcher::findDragTargetAtPosition(QWidget *window, QPoint position)
{
    if (!window || !window->rect().contains(position))
        return nullptr;
    // childAt gives null where no child lies; the walk then starts and ends at the window itself,
    // which may be a target too.
    QWidget *hit = window->childAt(position);
    for (QWidget *widget = hit ? hit : window; widget; widget = widget->parentWidget()) {
        if (QVFileDropTarget *target = QVFileDropTarget::of(widget))
            return target;
        if (widget == window)
            break;
    }
    return nullptr;
}

QCoro::Task<> QvFileDropEventDispatcher::dragEntered(QPoint position, QStringList fileNames)
{
    // A new drag: what an earlier drag entered is forgotten.
    ++m_generation;
    m_remembered.clear();
    // With no current target, dragMoved treats whatever lies under the pointer as newly entered
    // and asks it again, even if the previous drag ended on it.
    m_current.clear();
    m_entering.clear();
    m_answer.reset();
    co_await dragMoved(position, std::move(fileNames));
}

QCoro::Task<> QvFileDropEventDispatcher::dragMoved(QPoint position, QStringList fileNames)
{
    // The dispatcher or the target may be destroyed during the co_await below. These guards then
    // turn null, and no member may be touched before self has been checked.
    QPointer<QvFileDropEventDispatcher> self(this);
    QPointer<QVFileDropTarget> target = findDragTargetAtPosition(m_window, position);
    // Still over the same target, or still over none: nothing is entered or left, and only the
    // hint follows the pointer.
    if (target == m_current) {
        if (!target) {
            m_answer.reset();
            showHint(position);
        } else if (m_answer == true) {
            removeHint();
        } else {
            showHint(position);
        }
        co_return;
    }
    // Moves keep arriving while a target decides; without this check each of them would call
    // didEnter again.
    if (target && target == m_entering)
        co_return; // its answer is on the way
    if (m_current)
        m_current->didLeave();
    if (!target) {
        m_current.clear();
        m_answer.reset();
        showHint(position);
        co_return;
    }
    const int generation = m_generation;
    m_entering = target;
    // While the drag hovers, only the names are filled in; dropped() passes the files in the
    // second field instead.
    const bool accepted = co_await target->didEnter({ std::move(fileNames), std::nullopt });
    // If this call captured generation 3 and a new drag has raised it to 4, the members belong to
    // the new drag and must stay as they are. self is tested first because m_generation cannot be
    // read from a destroyed dispatcher.
    if (!self || generation != m_generation)
        co_return;
    // Cleared only if it is still this target: the pointer may have moved on to another one that
    // is being asked now.
    if (m_entering == target)
        m_entering.clear();
    if (!target)
        co_return;
    m_current = target;
    m_remembered = target;
    m_answer = accepted;
    if (accepted)
        removeHint();
    else
        showHint(position);
}

void QvFileDropEventDispatcher::dragExited()
{
    if (m_current)
        m_current->didLeave();
    // m_remembered is kept here, because on a drop eventFilter calls this just before dropped(),
    // which still needs the target.
    m_current.clear();
    m_answer.reset();
    removeHint();
}

void QvFileDropEventDispatcher::dropped(QList<PlatformFileData> files)
{
    // Copied out before the reset below would lose it; the handlers then run with the dispatcher
    // already back in its idle state.
    QPointer<QVFileDropTarget> remembered = m_remembered;
    m_current.clear();
    m_remembered.clear();
    m_entering.clear();
    m_answer.reset();
    removeHint();
    // A target destroyed since leaves the guard null, so its files go to the general handler, like
    // those of a drag that entered none.
    if (remembered)
        remembered->didDrop({ std::nullopt, std::move(files) });
    else if (m_dropWithoutTarget && !files.isEmpty())
        m_dropWithoutTarget(std::move(files));
}

void QvFileDropEventDispatcher::showHint(QPoint position)
{
    removeHint();
    if (!m_hintParent || !m_window)
        return;
    auto *hint = new QLabel(Localization::text(QStringLiteral("drop_files_here")), m_hintParent);
    hint->setObjectName(QStringLiteral("dropFilesHint"));
    // childAt skips mouse-transparent widgets, so the hint never hides the target below it from
    // the search.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setStyleSheet(QStringLiteral("QLabel { background: rgba(20, 20, 20, 220); color: white; "
                                       "border-radius: 6px; padding: 4px 8px; }"));
    hint->adjustSize();
    // mapFrom requires m_window to be an ancestor of the hint's parent. When that parent fills the
    // window, a pointer at (100, 50) puts the hint at (116, 66).
    hint->move(m_hintParent->mapFrom(m_window, position) + QPoint(16, 16));
    hint->show();
    hint->raise();
    m_hint = hint;
}

void QvFileDropEventDispatcher::removeHint()
{
    // The label may already have been deleted along with its parent; the guard is null then.
    if (m_hint)
        delete m_hint.data();
    m_hint.clear();
}

bool QvFileDropEventDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        // The widget may get its native window, or another one, only at this point, so the filter
        // is attached to the present handle.
        if (QWindow *native = m_window->windowHandle()) {
            native->removeEventFilter(this);
            native->installEventFilter(this);
        }
        return false;
    }
    if (!m_window || watched != m_window->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        if (!carriesFiles(enter->mimeData()))
            return false;
        // Accepted before the target has answered, because the filter must return now and the
        // answer may come later.
        enter->acceptProposedAction();
        AppErrorZone::runDetached(dragEntered(enter->position().toPoint(), namesOf(enter->mimeData())));
        return true;
    }
    case QEvent::DragMove: {
        auto *move = static_cast<QDragMoveEvent *>(event);
        if (!carriesFiles(move->mimeData()))
            return false;
        move->acceptProposedAction();
        AppErrorZone::runDetached(dragMoved(move->position().toPoint(), namesOf(move->mimeData())));
        return true;
    }
    case QEvent::DragLeave:
        // Also passed on: a drag that is not ours may have entered a widget.
        dragExited();
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!carriesFiles(drop->mimeData()))
            return false;
        drop->acceptProposedAction();
        // The source ends a drag over the window as an exit followed by the drop.
        dragExited();
        dropped(QVFileDropTarget::localFiles(drop->mimeData()->urls()));
        return true;
    }
    default:
        return false;
    }
}
