#pragma once

#include "core/presentation/widgets/lists/dates_info.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/object_row_options.h"

#include <memory>

class TaskItemInfo;

// The row of a task or of one occurrence of a recurring task: a check box (or the skipped or
// cancelled mark), the dates row, the chips of its parent project, contexts and checklist, and
// files dropped on it become its attachments.
class TaskListItem : public BaseListItem
{
    Q_OBJECT

public:
    static constexpr char16_t uncheckedGlyph = 0xE84B;
    static constexpr char16_t checkedGlyph = 0xE84A;
    static constexpr char16_t skippedGlyph = 0xE83D;
    static constexpr char16_t cancelledGlyph = 0xE866;

    struct CheckBoxLook
    {
        char16_t glyph = uncheckedGlyph;
        QRgb color = 0;
        bool operator==(const CheckBoxLook &other) const = default;
    };

    TaskListItem(std::shared_ptr<const TaskItemInfo> row, ObjectRowOptions options,
                 QWidget *parent = nullptr);

    // Checked when grayed, the other glyph while pressed; grey while pressed or grayed, else by the
    // status of the dates (none without dates).
    static CheckBoxLook checkBoxLook(bool grayed, bool pressed, std::optional<DatesStatus> status, bool dark);
    // Dimmed when completed, a skipped occurrence or cancelled.
    static bool grayedByDefault(const TaskItemInfo &row);

    const TaskItemInfo &row() const { return *m_row; }

private:
    static Fields fieldsFor(const std::shared_ptr<const TaskItemInfo> &row, const ObjectRowOptions &options);

    std::shared_ptr<const TaskItemInfo> m_row;
};
