#pragma once

#include "features/resources/resource_view_dependencies.h"
#include "features/resources/resource_view_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class CloudActionsBloc;
class FileView;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class ResourceViewBloc;

// The attachment viewer's content: a top bar (close, share link while the file is synchronised),
// the middle area (arrows either side while there are two or more files; the name with its rename
// control, the file itself, its folder and the tasks it is attached to) and a bottom bar (delete,
// save as, open on the device). Left and Right step through the files unless the name is being
// edited. Reloads when a download finishes; share-link messages show over it while it is open.
class DResourceView : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `bloc`.
    DResourceView(ResourceViewBloc *bloc, ResourceViewDependencies services, QWidget *parent = nullptr);
    ~DResourceView() override;

    ResourceViewBloc *bloc() const { return m_bloc; }
    FileView *fileView() const { return m_fileView; }
    QPushButton *shareButton() const { return m_share; }
    QPushButton *closeButton() const { return m_close; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *renameButton() const { return m_rename; }
    QPlainTextEdit *nameEditor() const { return m_nameEditor; }
    QToolButton *confirmNameButton() const { return m_confirmName; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveAsButton() const { return m_saveAs; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *folderChip() const { return m_folderChip; }
    QList<QPushButton *> taskChips() const;

    // Save as suggests the display name with path separators replaced (names come from outside).
    static QString suggestedSaveName(const QString &displayName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void renderName(const ResourceViewState &state);
    void renderTasks(const ResourceViewState &state);
    void closeViewer();
    void confirmName();
    void saveAs();
    void confirmDelete();
    void pickFolder();
    void openTask(const TaskInfo &task);
    void cloudChanged();
    CloudActionsBloc *cloud() const;

    ResourceViewBloc *m_bloc;
    ResourceViewDependencies m_services;
    QPushButton *m_close;
    QPushButton *m_share;
    QToolButton *m_previous;
    QToolButton *m_next;
    QScrollArea *m_scroll;
    QWidget *m_nameRow;
    QLabel *m_title;
    QPlainTextEdit *m_nameEditor;
    QToolButton *m_confirmName;
    QToolButton *m_rename;
    FileView *m_fileView;
    QLabel *m_folderHeading;
    QPushButton *m_folderChip;
    QWidget *m_tasks;
    QVBoxLayout *m_tasksLayout;
    QPushButton *m_delete;
    QPushButton *m_saveAs;
    QPushButton *m_open;
    QShortcut *m_left;
    QShortcut *m_right;
    std::optional<QString> m_lastDownloaded;
    bool m_wasRenaming = false;
};
