#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/lists/files/resource_screen_dependencies.h"
#include "features/lists/files/resources_state.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

class BoxSliver;
class CloudActionsBloc;
class QVSliverGrid;
class QVRefreshIndicator;
class QVSliverList;
class ResourcesAutoScroll;
class ResourcesBloc;
class SliverScrollView;
class QFrame;

// The list of one kind of attachments, at the top level or in one file folder: the header (title,
// add button, new-folder button), the folder rows, then the attachments in month sections (tiles
// for photos and videos, rows otherwise) or the placeholder. The whole page takes files dragged
// from the desktop when one of them suits the kind (bordered in the accent colour meanwhile);
// folder rows take dragged rows the parent rule allows. Dragging a row near the window's top or
// bottom edge scrolls the page. A signed-in user pulls the page down to synchronise; the body below
// the header (loading figure, placeholder or rows) changes with a cross-fade.
class ResourcesListPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bodyFadeMs = 300;

    ResourcesListPage(ResourcesBloc *bloc, ResourceScreenDependencies services, QWidget *parent = nullptr);
    ~ResourcesListPage() override;

    SliverScrollView *scrollView() const { return m_view; }
    QVRefreshIndicator *refreshIndicator() const { return m_refresh; }
    // The picture of the previous body fading out over the new one, while it does.
    QWidget *bodyFadeOverlay() const { return m_fadeOverlay; }
    ResourcesAutoScroll *autoScroll() const { return m_autoScroll; }
    QVSliverList *folderList() const { return m_folders; }
    QVSliverList *attachmentList() const { return m_list; }
    QVSliverGrid *attachmentGrid() const { return m_grid; }
    bool isDragOver() const { return m_dragOver; }
    QWidget *header() const { return m_header; }

    // What the header shows: the title and whether the icon is the folder icon.
    QString headerTitle() const { return m_headerTitle; }

    // The row actions (public for the tests and the shortcuts).
    void tapAttachment(const ResourceFileContainer &container);
    void saveAttachment(const ResourceFileContainer &container);
    void deleteAttachment(const ResourceFileContainer &container);
    void shareAttachment(const ResourceFileContainer &container);
    void addFiles();
    // A folder row's answer to a dragged row (highlight or not) and the drop.
    QCoro::Task<bool> folderWillAccept(QString folderUuid, QVFileFolderType type, ListItemRef dragged);
    void folderAccept(QString folderUuid, const ListItemRef &dragged);

    // A folder row is bordered while an accepted row hovers it.
    bool isHighlighted(const QString &folderUuid) const;

    // The desktop-drop answer of the page (names of the dragged files).
    bool acceptsFiles(const QStringList &fileNames) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class BodyKind { none, loading, placeholder, rows };

    void render();
    QRect bodyArea() const;
    void fadeFrom(const QPixmap &before, const QRect &area);
    void updatePullEnabled();
    QWidget *buildHeader();
    QWidget *buildFolderRow(const ListItemRef &item);
    QWidget *buildAttachment(const ListItemRef &item);
    QList<PopupMenuItemData> attachmentMenu(const ResourceFileContainer &container, QVResourceType type);
    QVFileFolderType folderKind() const;
    void setDragOver(bool dragOver);
    void setHighlight(const QString &folderUuid, bool on);
    CloudActionsBloc *cloudActions() const;

    ResourcesBloc *m_bloc;
    ResourceScreenDependencies m_services;
    SliverScrollView *m_view;
    QVRefreshIndicator *m_refresh;
    BoxSliver *m_headerSliver;
    BoxSliver *m_topSpace;
    QVSliverList *m_folders;
    BoxSliver *m_bottomSpace;
    QVSliverList *m_list = nullptr;
    QVSliverGrid *m_grid = nullptr;
    ResourcesAutoScroll *m_autoScroll;
    QPointer<QWidget> m_header;
    QString m_headerTitle;
    QHash<QString, QPointer<QWidget>> m_folderTargets; // folder uuid -> its row's drag target
    bool m_dragOver = false;
    BodyKind m_bodyKind = BodyKind::none;
    QList<QIcon> m_menuIcons; // share link, save as, delete
    QColor m_menuIconInk;
    QPointer<QWidget> m_fadeOverlay;
};
