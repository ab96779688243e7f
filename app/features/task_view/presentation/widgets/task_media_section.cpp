/*
 * Shows a task's images or videos as a grid of thumbnails, with a link to a sheet that holds them
 * all. The section keeps the media it was built with, while the sheet reads them from the bloc's
 * state and rebuilds its tiles when the task info changes. Both use the same helpers to size the
 * cells and move the focus by arrow keys, fed by an event filter on the grid and on each tile's
 * tap area. Tile heights depend on the grid's width, so they are set again whenever the grid is
 * resized.
 */
#include "features/task_view/presentation/widgets/task_media_section.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/task_section_container.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/widgets/task_header_section.h"
#include "features/task_view/presentation/widgets/tvs_platform_image.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor kLinkBlue(0x66, 0xA1, 0xFF);

std::optional<QVResourceType> resourceTypeOf(TaskMediaSection::Kind kind)
{
    return kind == TaskMediaSection::Kind::images ? QVResourceType::image : QVResourceType::video;
}

// Gives an empty list when there is no bloc or no task info. The local shared pointer keeps the
// info alive while its list is copied.
QList<ResourceFileContainer> mediaOf(const TaskViewBloc *bloc, TaskMediaSection::Kind kind)
{
    const std::shared_ptr<const TaskInfo> info = bloc ? bloc->state().taskInfo : nullptr;
    if (!info)
        return {};
    return kind == TaskMediaSection::Kind::images ? info->images : info->videos;
}

// Cells `columns` to a row, `spacing` apart, as wide as the grid allows: square, or wider than
// high in a grid of one column.
void sizeCells(QWidget *grid, const QList<TVSPlatformImage *> &cells, int columns, int spacing)
{
    // Before its first layout the grid may have no width; the Resize event that brings one leads
    // back here.
    if (cells.isEmpty() || grid->width() <= 0)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = grid->width() - margins.left() - margins.right();
    // With 300 pixels inside the margins and a spacing of 4, two columns give (300 - 4) / 2 = 148,
    // used as the height too; a single column gives 300 * 3 / 5 = 180. The lower bound of 1 covers
    // a grid narrower than its gaps.
    const int cell = std::max(1, (width - spacing * (columns - 1)) / columns);
    const int height = columns == 1 ? cell * 3 / 5 : cell;
    // Only the height is fixed; the width is left to the grid layout's equal column stretches. As
    // the height follows from the width alone, a Resize caused by this sets the same height again
    // and the exchange ends.
    for (TVSPlatformImage *tile : cells)
        tile->setFixedHeight(height);
}

// The arrows move the keyboard's focus from tile to tile of a grid of `columns`; true when the key
// was one of them.
bool moveFocusInGrid(const QList<TVSPlatformImage *> &tiles, int columns, QObject *from, int key)
{
    // The filter also sees events of the grid itself, so anything that is not a tile's tap area is
    // left alone.
    qsizetype index = -1;
    for (qsizetype i = 0; i < tiles.size(); ++i)
        if (tiles[i]->tapArea() == from)
            index = i;
    if (index < 0)
        return false;
    qsizetype next = index;
    // The tiles count row by row. With 5 tiles in 2 columns, Up from index 2 goes to 0 and Down to
    // 4, while Left goes to 1, the end of the row above.
    switch (key) {
    case Qt::Key_Left:
        next = index - 1;
        break;
    case Qt::Key_Right:
        next = index + 1;
        break;
    case Qt::Key_Up:
        next = index - columns;
        break;
    case Qt::Key_Down:
        next = index + columns;
        break;
    default:
        return false;
    }
    // A step outside the list is dropped: with 5 tiles in 2 columns, Down from index 3 would give
    // 5, so the focus stays.
    if (next >= 0 && next < tiles.size())
        tiles[next]->tapArea()->setFocus(Qt::TabFocusReason);
    // The arrow counts as handled at the edge too, so it does not travel on to a parent such as a
    // scroll area.
    return true;
}

// The tap areas are watched, not the tiles, because they are what holds the keyboard focus.
void followArrows(const QList<TVSPlatformImage *> &tiles, QObject *filter)
{
    for (TVSPlatformImage *tile : tiles)
        tile->tapArea()->installEventFilter(filter);
}

// True for a press of whatever key without modifiers; picking out the arrows is left to
// moveFocusInGrid. `key` is written only for a key press.
bool isArrowPress(QEvent *event, int *key)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *press = static_cast<QKeyEvent *>(event);
    *key = press->key();
    // Arrow keys can carry the keypad modifier, on the numeric pad and on macOS, so it is accepted
    // like no modifier.
    return press->modifiers() == Qt::NoModifier || press->modifiers() == Qt::KeypadModifier;
}

// The grid's box with its grey rounded border, drawn by hand: a style sheet here would hand every
// thumbnail inside to the style sheet machinery, which makes building the card markedly slower.
class MediaGridFrame : public QFrame
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kBorderGrey, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the pen: 1 pixel here, with a
        // radius of 11. The outer edge then follows the widget's edge with a radius of 12 and is
        // not clipped.
        const qreal half = kBorderWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kGridRadius - half,
                                kGridRadius - half);
    }

private:
    static constexpr int kBorderWidth = 2;
    static constexpr qreal kGridRadius = 12;
    static inline const QColor kBorderGrey { 0x9E, 0x9E, 0x9E };
};

QToolButton *closeButton(QWidget *parent)
{
    auto *close = new QToolButton(parent);
    // AllMediaPopup::resizeEvent finds the button by this name; change both together.
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setText(QStringLiteral("\u2715"));
    // The side of 32 with a corner radius of 16 makes the button a circle.
    close->setFixedSize(32, 32);
    close->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 16px; background: #9E9E9E; color: white; }"));
    return close;
}

} // namespace

TaskMediaSection::TaskMediaSection(Kind kind, TaskViewBloc *bloc,
                                   std::shared_ptr<const TaskViewScreenDependencies> services,
                                   QList<ResourceFileContainer> media, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_bloc(bloc)
    , m_media(std::move(media))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(16);

    // The grid's rounded box; the thumbnails sit inside its corners.
    m_grid = new MediaGridFrame;
    m_grid->setObjectName(QStringLiteral("mediaGrid"));
    // The border takes its own room, as a box border does.
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->installEventFilter(this);
    auto *cells = new QGridLayout(m_grid);
    cells->setContentsMargins(2, 2, 2, 2);
    cells->setSpacing(kCellSpacing);
    // The count of all media decides, not of those shown. eventFilter and layoutCells ask with the
    // same count, so the placement, the sizes and the arrow steps agree.
    const int columns = columnsFor(m_media.size());
    for (int c = 0; c < columns; ++c)
        cells->setColumnStretch(c, 1);
    const qsizetype shown = std::min<qsizetype>(m_media.size(), kShownAtMost);
    for (qsizetype i = 0; i < shown; ++i) {
        const ResourceFileContainer &container = m_media[i];
        // The tap callback is handed to the cell and its services, so it tests whether the section
        // still exists.
        QPointer<TaskMediaSection> self(this);
        auto *cell = new TVSPlatformImage(
            bloc, services, container,
            [self, services, container] {
                // The whole list is passed, so the viewer also gets the media the grid leaves out.
                if (self && services->showResource)
                    services->showResource(self, container, self->m_media, std::nullopt);
            },
            false);
        m_cells.append(cell);
        // In 2 columns, index 3 lands in row 1, column 1.
        cells->addWidget(cell, int(i / columns), int(i % columns));
    }
    column->addWidget(m_grid);
    followArrows(m_cells, this);

    // The link appears once the grid is full, at exactly kShownAtMost items too.
    if (m_media.size() >= kShownAtMost) {
        auto *label = new QLabel(translate(showAllKey(kind)));
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(kLinkBlue.name()));
        auto *link = new TapArea(label);
        link->setObjectName(QStringLiteral("showAll"));
        link->setMouseCursor(Qt::PointingHandCursor);
        QPointer<TaskMediaSection> self(this);
        link->setOnTap([self, kind, services] {
            if (self && self->m_bloc)
                AppErrorZone::runDetached(showAllMediaDialog(self, kind, self->m_bloc, services));
        });
        m_showAll = link;
        column->addWidget(link, 0, Qt::AlignLeft);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TaskSectionContainer(
        new TaskViewSection(kind == Kind::images ? QChar(0xE869) : QChar(0xE8F5), translate(titleKey(kind)),
                            {}, content, 16, QMargins(), true)));
}

// One item fills the row and three share one; other counts go in pairs, so 4 make two rows of two.
// The result is never 0, which matters because callers divide by it.
int TaskMediaSection::columnsFor(qsizetype count)
{
    if (count == 1)
        return 1;
    if (count == 3)
        return 3;
    return 2;
}

QString TaskMediaSection::titleKey(Kind kind)
{
    return kind == Kind::images ? QStringLiteral("images") : QStringLiteral("videos");
}

QString TaskMediaSection::showAllKey(Kind kind)
{
    return kind == Kind::images ? QStringLiteral("show_all_images") : QStringLiteral("show_all_videos");
}

// Serves both the grid, for its size, and the tap areas, for their keys. The Resize event is not
// consumed, so the grid still handles it itself.
bool TaskMediaSection::eventFilter(QObject *watched, QEvent *event)
{
    // The cells follow the grid's own width, known only once the grid is laid out.
    if (watched == m_grid && event->type() == QEvent::Resize)
        layoutCells();
    int key = 0;
    // The order matters: `key` holds a value only after isArrowPress has seen a key press.
    if (isArrowPress(event, &key) && moveFocusInGrid(m_cells, columnsFor(m_media.size()), watched, key))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TaskMediaSection::layoutCells()
{
    sizeCells(m_grid, m_cells, columnsFor(m_media.size()), kCellSpacing);
}

QCoro::Task<> showAllMediaDialog(QWidget *context, TaskMediaSection::Kind kind, TaskViewBloc *bloc,
                                 std::shared_ptr<const TaskViewScreenDependencies> services)
{
    ModalSheetOptions options;
    options.showOnTopOfPreviousDialog = true;
    options.dismissByClickOutside = true;
    // The sheet's builder gets a guarded pointer; if the bloc has gone by the time it runs, the
    // popup is given null and shows no media.
    QPointer<TaskViewBloc> guard(bloc);
    co_await showPlatformModalBottomSheet(
        context,
        [kind, guard, services](QWidget *) -> QWidget * { return new AllMediaPopup(kind, guard, services); },
        options);
}

AllMediaPopup::AllMediaPopup(TaskMediaSection::Kind kind, TaskViewBloc *bloc,
                             std::shared_ptr<const TaskViewScreenDependencies> services, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_bloc(bloc)
    , m_services(std::move(services))
    , m_grid(new QWidget)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *title = new TaskHeaderSection(translate(TaskMediaSection::titleKey(kind)));
    // Keeps the title clear of the close button: the text ends 24 + 70 = 94 pixels from the
    // sheet's edge, while the button takes up the last 16 + 32 = 48.
    title->setContentsMargins(0, 0, 70, 0);
    column->addWidget(title);
    m_grid->installEventFilter(this);
    auto *cells = new QGridLayout(m_grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(TaskMediaSection::kCellSpacing);
    for (int c = 0; c < kColumns; ++c)
        cells->setColumnStretch(c, 1);
    column->addWidget(m_grid);
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The button is a child of the popup outside the layout, so it stays in place while the page
    // scrolls; resizeEvent positions it.
    QToolButton *close = closeButton(this);
    // Inside an overlay the whole route has to close; a popup used without one just hides.
    connect(close, &QToolButton::clicked, this, [this] {
        if (OverlayRoute *route = OverlayRoute::of(this))
            route->close();
        else
            hide();
    });
    close->raise();
    if (m_bloc)
        m_bloc->listen(this, [this](const TaskViewState &) { rebuild(); });
    // Fills the grid from the current state at once, without waiting for the next change.
    rebuild();
}

// Replaces all tiles with those for the bloc's current task info.
void AllMediaPopup::rebuild()
{
    // The sheet follows the card's reads; other state changes leave it as it is.
    const void *info = m_bloc ? m_bloc->state().taskInfo.get() : nullptr;
    // The info is compared by address only and never read through this pointer. With no tiles the
    // grid is rebuilt in each case, which also lets the first call through when there is no info
    // yet.
    if (info == m_shownInfo && !m_tiles.isEmpty())
        return;
    m_shownInfo = info;
    // Deleting a widget also removes it from the layout, so the old cells are free before new
    // tiles are placed. The lists are cleared right after, as they would otherwise hold dangling
    // pointers.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    qDeleteAll(m_fillers);
    m_fillers.clear();
    // The cast relies on the constructor having given the grid a QGridLayout.
    auto *cells = static_cast<QGridLayout *>(m_grid->layout());
    const QList<ResourceFileContainer> media = mediaOf(m_bloc, m_kind);
    const std::optional<QVResourceType> type = resourceTypeOf(m_kind);
    for (qsizetype i = 0; i < media.size(); ++i) {
        const ResourceFileContainer &container = media[i];
        QPointer<AllMediaPopup> self(this);
        auto *tile = new TVSPlatformImage(
            m_bloc, m_services, container,
            [self, container, media, type] {
                // Unlike the section, the sheet names the resource type along with the media.
                if (self && self->m_services->showResource)
                    self->m_services->showResource(self, container, media, type);
            },
            true);
        m_tiles.append(tile);
        cells->addWidget(tile, int(i / kColumns), int(i % kColumns));
    }
    // A short first row keeps the columns of a full one.
    for (qsizetype i = media.size(); i < kColumns; ++i) {
        // With one item the fillers take row 0 from column 1 on; with kColumns items or more there
        // are none.
        auto *filler = new QWidget;
        m_fillers.append(filler);
        cells->addWidget(filler, 0, int(i));
    }
    // The filter belongs to the tiles just created, so it has to be installed again after each
    // rebuild.
    followArrows(m_tiles, this);
    // The grid's width may not have changed, in which case no Resize event would size the new
    // tiles.
    layoutTiles();
}

void AllMediaPopup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (auto *close = findChild<QToolButton *>(QStringLiteral("sheetClose"))) {
        // At a width of 600 the button's left edge is at 600 - 32 - 16 = 552.
        close->move(width() - close->width() - 16, 16);
        close->raise();
    }
    layoutTiles();
}

bool AllMediaPopup::eventFilter(QObject *watched, QEvent *event)
{
    // The grid can change its width apart from the popup, for instance when a scroll bar appears,
    // so its own Resize is followed too.
    if (watched == m_grid && event->type() == QEvent::Resize)
        layoutTiles();
    int key = 0;
    if (isArrowPress(event, &key) && moveFocusInGrid(m_tiles, kColumns, watched, key))
        return true;
    return QWidget::eventFilter(watched, event);
}

void AllMediaPopup::layoutTiles()
{
    sizeCells(m_grid, m_tiles, kColumns, TaskMediaSection::kCellSpacing);
}
