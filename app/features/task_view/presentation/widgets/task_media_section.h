#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/resource_file_container.h"
#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class TaskViewBloc;
class TVSPlatformImage;

// The images or the videos of the card: a grid of the first four thumbnails (one column for one,
// three for three, two otherwise) and, from four on, the link to the sheet with all of them.
// A thumbnail's tap opens the viewer over the section's list.
class TaskMediaSection : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { images, videos };

    static constexpr int kCellSpacing = 9;
    static constexpr int kShownAtMost = 4;

    TaskMediaSection(Kind kind, TaskViewBloc *bloc,
                     std::shared_ptr<const TaskViewScreenDependencies> services,
                     QList<ResourceFileContainer> media, QWidget *parent = nullptr);

    // Columns of the grid for a list of `count`.
    static int columnsFor(qsizetype count);
    static QString titleKey(Kind kind);
    static QString showAllKey(Kind kind);

    QList<TVSPlatformImage *> cells() const { return m_cells; }
    // The "show all" link, none below four attachments.
    QWidget *showAllLink() const { return m_showAll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCells();

    Kind m_kind;
    QPointer<TaskViewBloc> m_bloc;
    QList<ResourceFileContainer> m_media;
    QWidget *m_grid = nullptr;
    QList<TVSPlatformImage *> m_cells;
    QWidget *m_showAll = nullptr;
};

// Opens the sheet with all images (or videos) of the card's task over the card, which stays open
// beneath; the sheet follows the card's reads. Completes when the sheet closes.
QCoro::Task<> showAllMediaDialog(QWidget *context, TaskMediaSection::Kind kind, TaskViewBloc *bloc,
                                 std::shared_ptr<const TaskViewScreenDependencies> services);

// The content of that sheet: the title, a grid of four columns of every attachment of the kind and
// a close button.
class AllMediaPopup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    AllMediaPopup(TaskMediaSection::Kind kind, TaskViewBloc *bloc,
                  std::shared_ptr<const TaskViewScreenDependencies> services, QWidget *parent = nullptr);

    QList<TVSPlatformImage *> tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void layoutTiles();

    TaskMediaSection::Kind m_kind;
    QPointer<TaskViewBloc> m_bloc;
    std::shared_ptr<const TaskViewScreenDependencies> m_services;
    const void *m_shownInfo = nullptr;
    QWidget *m_grid;
    QList<TVSPlatformImage *> m_tiles;
    QList<QWidget *> m_fillers;
};
