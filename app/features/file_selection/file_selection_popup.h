#pragma once

#include "features/file_selection/file_selection_list_item.h"
#include "features/file_selection/file_selection_source.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class FileSelectionBloc;
class GridPage;
class QVBoxLayout;

// The attachment picker: a bar with "close", the title "files" and "save_title", over the month
// sections of the stored attachments of one kind: a list of rows, or for pictures and videos a grid
// of tiles. Arrows move between rows or tiles, Space toggles the current one, Ctrl+S saves and
// Escape closes. Only "save_title" hands the picks back.
class FileSelectionPopup : public QWidget
{
    Q_OBJECT

public:
    using Close = std::function<void(std::optional<FileSelection>)>;

    FileSelectionPopup(FileSelectionListType listType, std::optional<qint64> taskId,
                       FileSelectionSource source, std::optional<QList<ResourceFileContainer>> initialFiles,
                       Close close, QWidget *parent = nullptr);
    ~FileSelectionPopup() override;

    FileSelectionBloc *bloc() const { return m_bloc; }
    // The rows, or the tiles built so far (the grid builds those in view), in list order.
    QList<FileSelectionListItem *> rows() const;
    GridPage *gridPage() const { return m_gridPage; }
    // The grid's tile of the row at `index` while it is built, else null.
    FileSelectionListItem *tileAt(int index) const { return m_tiles.value(index); }
    void save();
    void dismiss();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render(const FileSelectionState &state);
    void renderGrid(const FileSelectionState &state);
    FileSelectionListItem *buildTile(const ListItemRef &item);
    int gridColumns() const;
    void moveCurrent(int step);

    FileSelectionBloc *m_bloc;
    Close m_close;
    QVBoxLayout *m_list = nullptr;
    GridPage *m_gridPage = nullptr;
    QList<FileSelectionListItem *> m_rows;
    // The grid's tiles by their index in the rows; a tile scrolled out of view is gone.
    QMap<int, QPointer<FileSelectionListItem>> m_tiles;
    // The rows shown, all of them and those with a view (in the order of `m_rows`).
    QList<ListItemRef> m_shownItems;
    QList<ListItemRef> m_rowItems;
    // Pictures and videos show as tiles of a grid page; the other kinds as a list.
    bool m_grid = false;
    QPointer<CloudTransferSource> m_transfers;
    int m_current = -1;
    bool m_closed = false;
};
