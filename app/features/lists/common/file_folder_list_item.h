#pragma once

#include "core/domain/model/qv_enums.h"
#include "features/lists/common/base_list_item.h"

#include <functional>
#include <optional>

// The row of a folder of attachments: the folder-zip icon and its name, bordered in the colour the
// list gives. Files dragged onto it that suit the folder's type are stored in it.
class FileFolderListItem : public BaseListItem
{
    Q_OBJECT

public:
    struct Data
    {
        QString uuid;
        QString name;
        QVFileFolderType folderType = QVFileFolderType::file;
        std::optional<QColor> borderColor;
    };

    FileFolderListItem(Data data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                       std::function<void()> onTap, QWidget *parent = nullptr);

private:
    static Fields fieldsFor(const Data &data, std::function<QList<PopupMenuItemData>()> onShowContextMenu,
                            std::function<void()> onTap);
};
