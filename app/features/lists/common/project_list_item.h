#pragma once

#include "features/lists/common/base_list_item.h"
#include "features/lists/common/object_row_options.h"

#include <memory>

class ProjectItemInfo;

// The row of a project: its icon (or the completed or cancelled mark), the dates row and the
// chips of its parent folder and contexts. Projects are completed from their menu, not the icon.
class ProjectListItem : public BaseListItem
{
    Q_OBJECT

public:
    static constexpr char16_t completedGlyph = 0xE833;
    static constexpr char16_t cancelledGlyph = 0xE868;

    ProjectListItem(std::shared_ptr<const ProjectItemInfo> row, ObjectRowOptions options,
                    QWidget *parent = nullptr);

    static QChar leadingGlyph(const ProjectItemInfo &row);
    static bool grayedByDefault(const ProjectItemInfo &row);

private:
    static Fields fieldsFor(const std::shared_ptr<const ProjectItemInfo> &row,
                            const ObjectRowOptions &options);
};
