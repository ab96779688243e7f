#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "features/lists/common/qv_file_drop_target.h"

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// Covers a window for files dragged from the desktop: finds the innermost `QVFileDropTarget` under
// the pointer, tells targets when the drag enters and leaves them, shows the hint "drop_files_here"
// beside the pointer while no target takes the files, and hands the dropped files to the target
// that accepted them, or, when the drag entered no target, to `dropWithoutTarget`.
//
// The window's Qt drag events (on its native window, so no child widget sees them) are turned into
// the sequence enter/move, exit, and on a drop exit followed by the drop: the drop goes to the
// target entered last (remembered through the exit), even when the pointer has left it meanwhile.
// A new drag entering the window forgets it.
class QvFileDropEventDispatcher : public QObject
{
    Q_OBJECT

public:
    using DropHandler = std::function<void(QList<PlatformFileData> files)>;

    // `hintParent`: the widget the hint is shown on (the main navigator's content); none shows no hint.
    QvFileDropEventDispatcher(QWidget *window, QWidget *hintParent, DropHandler dropWithoutTarget);
    ~QvFileDropEventDispatcher() override;

    // The drag source's events, in window coordinates (logical pixels).
    QCoro::Task<> dragEntered(QPoint position, QStringList fileNames);
    QCoro::Task<> dragMoved(QPoint position, QStringList fileNames);
    void dragExited();
    void dropped(QList<PlatformFileData> files);

    // The innermost target whose content is under `position` of `window`.
    static QVFileDropTarget *findDragTargetAtPosition(QWidget *window, QPoint position);

    QVFileDropTarget *currentTarget() const { return m_current; }
    QVFileDropTarget *rememberedTarget() const { return m_remembered; }
    std::optional<bool> currentAnswer() const { return m_answer; }
    QLabel *hint() const { return m_hint; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHint(QPoint position);
    void removeHint();
    void watchWindow();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_hintParent;
    DropHandler m_dropWithoutTarget;
    QPointer<QVFileDropTarget> m_current;
    QPointer<QVFileDropTarget> m_remembered;
    QPointer<QVFileDropTarget> m_entering; // asked, not answered yet
    std::optional<bool> m_answer;
    QPointer<QLabel> m_hint;
    int m_generation = 0; // a new drag makes answers of earlier ones stale
};
