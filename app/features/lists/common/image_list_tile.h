#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class CloudTransferSource;
class PlatformImage;

// The tile of an image attachment in a grid: the picture cropped to fill the tile, a remove button,
// a transfer indicator while the file is missing on this device or not yet uploaded, a tap over the
// whole tile and a right-click menu. The picture follows the transfers its grid hands it (none:
// nothing is being transferred).
class ImageListTile : public QWidget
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

    ImageListTile(Data data, QList<PopupMenuItemData> menuEntries, std::function<void()> onDelete,
                  std::function<void()> onTap, CloudTransferSource *transfers, QWidget *parent = nullptr);

    PlatformImage *image() const { return m_image; }

private:
    void applyTheme();

    Data m_data;
    PlatformImage *m_image;
};
