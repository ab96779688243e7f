/*
 * Declares a folder's list row, whose whole content is computed up front and handed to the base
 * list item.
 */
#pragma once

#include "features/lists/common/base_list_item.h"
#include "features/lists/common/object_row_options.h"

#include <memory>

class FolderItemInfo;

// The row of a folder of the project tree.
class FolderListItem : public BaseListItem
{
    Q_OBJECT

public:
    static constexpr char16_t folderGlyph = 0xE80E;
    static constexpr char16_t cancelledGlyph = 0xE867;

    FolderListItem(std::shared_ptr<const FolderItemInfo> row, ObjectRowOptions options,
                   QWidget *parent = nullptr);

private:
    // Static because it runs as an argument of the base constructor, before there is an object.
    static Fields fieldsFor(const std::shared_ptr<const FolderItemInfo> &row,
                            const ObjectRowOptions &options);
};
