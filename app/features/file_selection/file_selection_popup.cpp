/*
 * Builds the picker: a bar with close and save above either a grid of tiles or a list of rows,
 * fixed at construction by the kind. Taps and Space add select events to the bloc, and the states
 * it emits come back through render, which only updates marks when the items are the ones in
 * m_shownItems and rebuilds otherwise. The outcome leaves through one callback, called at most
 * once, with the picks or with none.
 */
#include "features/file_selection/file_selection_popup.h"

#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/qv_grid_view.h"
#include "features/file_selection/file_selection_bloc.h"
#include "features/file_selection/file_selection_list_item.h"
#include "features/file_selection/image_selection_list_item.h"
#include "features/shared/files/grid_page.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace {

QPushButton *barButton(const QString &key)
{
    auto *button = new QPushButton(translate(key));
    button->setFixedSize(140, 40);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 20px; background: #66a1ff; color: white; }"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QChar iconOf(const ListItemInfo &item, const ResourceFileContainer &file)
{
    // Audio is recognised by the item's type, not by its file name. Other files get the glyph
    // found for their name, or a fixed one when there is none.
    if (dynamic_cast<const AudioItemInfo *>(&item))
        return QChar(0xE872);
    return IconHelper::fileTypeIconBy(file.fileData.fileName).glyph.value_or(QChar(0xE874));
}

// Pictures and videos are shown as a grid of tiles, the other kinds as a list.
bool isGridKind(FileSelectionListType type)
{
    return type == FileSelectionListType::image || type == FileSelectionListType::media ||
        type == FileSelectionListType::video;
}

constexpr int sideMargin = 16;

} // namespace

// The source is copied into the bloc rather than moved, because its transfers and its sync
// listener are still used here.
FileSelectionPopup::FileSelectionPopup(FileSelectionListType listType, std::optional<qint64> taskId,
                                       FileSelectionSource source,
                                       std::optional<QList<ResourceFileContainer>> initialFiles, Close close,
                                       QWidget *parent)
    : QWidget(parent)
    , m_bloc(new FileSelectionBloc(listType, taskId, source, std::move(initialFiles)))
    , m_close(std::move(close))
    , m_grid(isGridKind(listType))
    , m_transfers(source.transfers)
{
    setObjectName(QStringLiteral("FileSelectionPopup"));
    // Lets the popup itself take the focus, so that the arrow keys, Space and Escape can reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setMinimumSize(560, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget;
    bar->setFixedHeight(68);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    QPushButton *closeButton = barButton(QStringLiteral("close"));
    QPushButton *saveButton = barButton(QStringLiteral("save_title"));
    closeButton->setObjectName(QStringLiteral("close"));
    saveButton->setObjectName(QStringLiteral("save"));
    auto *title = new QLabel(translate(QStringLiteral("files")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(closeButton);
    barRow->addWidget(title, 1);
    barRow->addWidget(saveButton);
    connect(closeButton, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(bar);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    if (m_grid) {
        // The grid page builds the tiles in view only: thousands of pictures cost a screenful.
        GridPage::Options options;
        options.sectionHeaderBuilder = [](const ListSection &section) {
            return new ListSectionHeader(section.title);
        };
        options.itemBuilder = [this](const ListItemRef &item) { return buildTile(item); };
        m_gridPage = new GridPage(std::move(options));
        column->addWidget(m_gridPage, 1);
    } else {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *list = new QWidget;
        m_list = new QVBoxLayout(list);
        m_list->setContentsMargins(sideMargin, 8, sideMargin, 8);
        m_list->setSpacing(6);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }

    // Listening starts before the request is added, so the state that brings the first files
    // cannot be missed.
    m_bloc->listen(this, [this](const FileSelectionState &state) { render(state); });
    m_bloc->add(FsRequestDataEvent {});
    if (source.listenForSyncEnd) {
        // The end of a sync may have changed the attachments, so they are requested again. The
        // guard covers a callback that comes after the bloc is gone.
        QPointer<FileSelectionBloc> bloc = m_bloc;
        source.listenForSyncEnd(this, [bloc] {
            if (bloc)
                bloc->add(FsRequestDataEvent {});
        });
    }
}

FileSelectionPopup::~FileSelectionPopup()
{
    // The bloc was created without a QObject parent, so the popup has to end it itself.
    m_bloc->dispose();
}

void FileSelectionPopup::save()
{
    if (m_closed)
        return;
    // Set before the callback runs, because that callback closes the dialog and nothing on the way
    // may report a second result.
    m_closed = true;
    const FileSelectionState &state = m_bloc->state();
    if (m_close)
        m_close(FileSelection { state.attachedFiles, state.detachedFiles });
}

void FileSelectionPopup::dismiss()
{
    // After a save this does nothing, so a late Escape cannot replace the picks with none.
    if (m_closed)
        return;
    m_closed = true;
    if (m_close)
        m_close(std::nullopt);
}

QList<FileSelectionListItem *> FileSelectionPopup::rows() const
{
    if (!m_grid)
        return m_rows;
    // Tiles are entered as the page asks for them, so this can be shorter than the list of items.
    QList<FileSelectionListItem *> shown;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (it.value())
            shown.append(it.value());
    return shown;
}

FileSelectionListItem *FileSelectionPopup::buildTile(const ListItemRef &item)
{
    const auto *row = dynamic_cast<const ResourceContainerItem *>(item.get());
    // A tile needs both a container with data and a picture item; anything else throws instead of
    // leaving an empty cell.
    if (!row || !row->data || !dynamic_cast<const ImageItemInfo *>(item.get()))
        throw QVException(QStringLiteral("Unknown list item type"));
    const ResourceFileContainer file = *row->data;
    QPointer<FileSelectionBloc> bloc = m_bloc;
    const FileSelectionState &state = m_bloc->state();
    // A tile may be built long after a toggle, when it scrolls into view, so its mark comes from
    // the bloc's present state.
    auto *tile = new ImageSelectionListItem(
        file, state.isSelected(file),
        [bloc, file] {
            if (bloc)
                bloc->add(FsSelectItemEvent { file });
        },
        m_transfers, nullptr, true);
    // Tiles are keyed by their position in m_shownItems. An item not found there gives -1, and
    // m_current is also -1 when nothing is current, hence the extra test before marking.
    const int index = int(m_shownItems.indexOf(item));
    m_tiles.insert(index, tile);
    tile->setCurrent(index == m_current && index >= 0);
    return tile;
}

void FileSelectionPopup::render(const FileSelectionState &state)
{
    if (m_grid) {
        renderGrid(state);
        return;
    }
    // A toggle keeps the rows: only their marks change, so a long list is not built again.
    if (!m_rows.isEmpty() && state.items == m_shownItems) {
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            // Used without a null check: m_rowItems holds only items that passed the check in the
            // rebuild below, in the same order as m_rows.
            const auto *row = dynamic_cast<const ResourceContainerItem *>(m_rowItems.at(index).get());
            m_rows[index]->setSelected(state.isSelected(*row->data));
        }
        return;
    }
    m_shownItems = state.items;
    m_rowItems.clear();
    // takeAt hands over the layout item but not its widget, so both are deleted. The stretch at
    // the end has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    int section = 0;
    for (int index = 0; index < state.items.size(); ++index) {
        // A loop, because several sections can start at one index: with starts 0, 3 and 3, two
        // headers precede item 3. Sections must be sorted by startIndex, since the counter moves
        // on only at a match; one that starts past the last item gets no header.
        while (section < state.sections.size() && state.sections[section].startIndex == index)
            m_list->addWidget(new ListSectionHeader(state.sections[section++].title));
        const ListItemRef &item = state.items[index];
        const auto *row = dynamic_cast<const ResourceContainerItem *>(item.get());
        if (!row || !row->data)
            throw QVException(QStringLiteral("Unknown list item type"));
        const ResourceFileContainer file = *row->data;
        QPointer<FileSelectionBloc> bloc = m_bloc;
        auto *view =
            new FileSelectionListItem(iconOf(*item, file), item->title, state.isSelected(file), [bloc, file] {
                if (bloc)
                    bloc->add(FsSelectItemEvent { file });
            });
        m_rows.append(view);
        m_rowItems.append(item);
        m_list->addWidget(view);
    }
    // Takes up the spare height, so a few rows stay together at the top.
    m_list->addStretch(1);
    // If five rows shrink to three, a current index of 4 becomes 2; with no rows left it becomes
    // -1, which stands for none.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    if (m_current >= 0)
        m_rows[m_current]->setCurrent(true);
}

void FileSelectionPopup::renderGrid(const FileSelectionState &state)
{
    // A toggle keeps the tiles: only their marks change.
    if (state.items == m_shownItems) {
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            // value() gives a default ref for a key outside the list, such as the -1 of an unknown
            // item; the cast then yields null and the tile is skipped.
            const auto *row = dynamic_cast<const ResourceContainerItem *>(m_shownItems.value(it.key()).get());
            if (it.value() && row && row->data)
                it.value()->setSelected(state.isSelected(*row->data));
        }
        return;
    }
    // The items, the tile map and the current index are settled before setContent, because tiles
    // built from then on look up their position here and enter themselves in the map.
    m_shownItems = state.items;
    m_tiles.clear();
    m_current = std::min(m_current, int(m_shownItems.size()) - 1);
    m_gridPage->setContent(false, state.sections, state.items);
}

// This has to agree with the columns the grid lays out; otherwise Up and Down would land beside
// the tile above or below.
int FileSelectionPopup::gridColumns() const
{
    // The columns of the grid body: as many tiles as its window's width takes, at least one.
    return std::max(1, window()->width() / SectionedGridView::tileExtent);
}

void FileSelectionPopup::moveCurrent(int step)
{
    if (m_grid) {
        if (m_shownItems.isEmpty())
            return;
        // The current item may have no tile yet. Then only the index moves, and buildTile marks
        // the tile once it is built.
        if (FileSelectionListItem *tile = m_tiles.value(m_current))
            tile->setCurrent(false);
        // Steps stop at the ends: among 10 items, going down from 8 with 4 columns gives 9, not
        // 12. From none (-1), a step either way lands on 0.
        m_current = std::clamp(m_current + step, 0, int(m_shownItems.size()) - 1);
        if (FileSelectionListItem *tile = m_tiles.value(m_current))
            tile->setCurrent(true);
        return;
    }
    if (m_rows.isEmpty())
        return;
    if (m_current >= 0)
        m_rows[m_current]->setCurrent(false);
    m_current = std::clamp(m_current + step, 0, int(m_rows.size()) - 1);
    m_rows[m_current]->setCurrent(true);
}

void FileSelectionPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Save)) {
        save();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        moveCurrent(m_grid ? gridColumns() : 1);
        return;
    case Qt::Key_Up:
        moveCurrent(m_grid ? -gridColumns() : -1);
        return;
    case Qt::Key_Right:
        moveCurrent(1);
        return;
    case Qt::Key_Left:
        moveCurrent(-1);
        return;
    case Qt::Key_Space:
        if (m_grid) {
            // The grid adds the event itself, since the current item may have no tile to tap; in
            // the list a current index always has its row.
            const auto *row =
                dynamic_cast<const ResourceContainerItem *>(m_shownItems.value(m_current).get());
            if (row && row->data)
                m_bloc->add(FsSelectItemEvent { *row->data });
        } else if (m_current >= 0) {
            m_rows[m_current]->tap();
        }
        return;
    case Qt::Key_Escape:
        dismiss();
        return;
    default:
        // The base class ignores keys it does not use, which passes them on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}
