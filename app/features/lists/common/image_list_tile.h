#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/widgets/lists/recyclable_row_view.h"
#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class CloudTransferSource;
class PlatformImage;

// The tile of an image attachment in a grid: the picture cropped to fill the tile, a remove button,
// a transfer indicator while the file is missing on this device or not yet uploaded, a tap over the
// whole tile and a right-click menu. The picture follows the transfers its grid hands it (none:
// nothing is being transferred). Grids make many tiles at once, so a tile keeps its parts in place
// itself (no layout) and makes its menu entries only when the menu is opened. A grid that lays its
// rows out again (a new width) keeps the tile of the same row.
class ImageListTile : public QWidget, public RecyclableRowView
{
    Q_OBJECT

public:
    static constexpr int indicatorSize = 22;

    struct Data
    {
        PlatformFileData file;
        bool isLocal = false;
        bool isSynced = false;
    };

    ImageListTile(Data data, std::function<QList<PopupMenuItemData>()> menuEntries,
                  std::function<void()> onDelete, std::function<void()> onTap, CloudTransferSource *transfers,
                  QWidget *parent = nullptr);

    PlatformImage *image() const { return m_image; }
    // The row the tile shows; a grid keeps the tile while it shows that very row.
    void setItem(ListItemRef item) { m_item = std::move(item); }
    bool showItem(const ListItemRef &item, int itemIndex) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();

    Data m_data;
    ListItemRef m_item;
    PlatformImage *m_image;
    QWidget *m_region; // the menu region, filling the tile
};
