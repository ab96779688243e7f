/*
 * Turns a task row and the list's options into the fields from which BaseListItem is built. Most
 * of the content is not made here but by builders stored in those fields, which share ownership of
 * the row and read it when they are called. Whether the row is grayed and whether its actions are
 * enabled is settled once and captured, so that the check box, the dates and the chips agree.
 */
#include "features/lists/common/task_list_item.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/checklist_badge.h"
#include "features/lists/common/dates_row_builder.h"
#include "features/lists/common/desktop_linked_objects.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/row_palette.h"

#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int rowGlyphSize = 22;
constexpr int taskIndent = 54;

// Without an AppBloc there is no hint.
bool needsDoubleClickHint(const AppBloc *appBloc)
{
    return appBloc && appBloc->state().needsShowDoubleClickHint;
}

} // namespace

// The base is constructed before m_row, so the fields come from a static method that works on the
// parameter. The parameter is needed again for m_row and must not be moved from in the first call.
TaskListItem::TaskListItem(std::shared_ptr<const TaskItemInfo> row, ObjectRowOptions options, QWidget *parent)
    : BaseListItem(fieldsFor(shownRow(row), options), parent)
    , m_row(shownRow(row))
{ }

TaskListItem::CheckBoxLook TaskListItem::checkBoxLook(bool grayed, bool pressed,
                                                      std::optional<DatesStatus> status, bool dark)
{
    CheckBoxLook look;
    // The two flags cancel each other out: one of them alone gives the checked glyph, both or
    // neither the unchecked one. Pressing thus previews the state after the tap.
    look.glyph = (grayed != pressed) ? checkedGlyph : uncheckedGlyph;
    if (pressed || grayed) {
        look.color = dark ? RowPalette::darkGrey : RowPalette::grey;
        return look;
    }
    // A task without dates is coloured like one whose dates are neither overdue nor today.
    switch (status.value_or(DatesStatus::other)) {
    case DatesStatus::overdue:
        look.color = RowPalette::overdue;
        break;
    case DatesStatus::today:
        look.color = RowPalette::today;
        break;
    case DatesStatus::other:
        look.color = RowPalette::darkGrey;
        break;
    }
    return look;
}

bool TaskListItem::grayedByDefault(const TaskItemInfo &row)
{
    return row.completed || row.isSkipped || row.cancelled;
}

BaseListItem::Fields TaskListItem::fieldsFor(const std::shared_ptr<const TaskItemInfo> &row,
                                             const ObjectRowOptions &options)
{
    // A value in the options wins over the row's own state, even when it is false.
    const bool grayed = options.grayed.value_or(grayedByDefault(*row));
    // The options cannot enable the actions of a cancelled task.
    const bool actionsEnabled = options.actionsEnabled && !row->cancelled;
    Fields fields;
    fields.uuid = row->uuid;
    fields.objectType = QVObjectType::task;
    fields.title = row->title;
    fields.subtitle = row->subtitle;
    fields.memo = row->memo;
    fields.isFavorite = row->isFavorite;
    fields.hasResources = row->hasResources;
    fields.grayed = grayed;
    // Follows completion alone, so a skipped or cancelled row can be grayed without being checked.
    fields.checked = row->completed;
    fields.actionsEnabled = actionsEnabled;
    if (row->borderColor)
        fields.borderColor = QColor::fromRgba(*row->borderColor);
    fields.titleBuilder = options.titleBuilder;
    fields.extraContentPaddingGetter = options.extraContentPaddingGetter;
    fields.onShowContextMenu = options.onShowContextMenu;
    fields.onTap = options.onTap;
    fields.onComplete = options.onComplete;
    fields.onEdit = options.onEdit;
    fields.onFavorite = options.onFavorite;
    fields.leadingBuilder = [row, grayed](bool pressed) -> QWidget * {
        auto *view = new GlyphView(QChar(), rowGlyphSize, QColor());
        // The colours depend on dark mode, so the glyph and its colour are set in the callback
        // that follows the theme; the view is created with neither.
        ThemeHolder::follow(view, [view, row, grayed, pressed] {
            const bool dark = ui::isDarkMode(view);
            // The skipped mark comes before the cancelled one, and neither reacts to pressing. A
            // task both completed and cancelled, but not skipped, goes on to the check box.
            if (row->isSkipped || (row->cancelled && !row->completed)) {
                view->setGlyph(QChar(row->isSkipped ? skippedGlyph : cancelledGlyph));
                view->setColor(RowPalette::mutedGrey(dark));
                return;
            }
            std::optional<DatesStatus> status;
            if (row->datesInfo)
                status = row->datesInfo->status;
            const CheckBoxLook look = checkBoxLook(grayed, pressed, status, dark);
            view->setGlyph(QChar(look.glyph));
            view->setColor(QColor::fromRgba(look.color));
        });
        return view;
    };
    // A leading builder from the options replaces the check box and both marks.
    if (options.leadingBuilder)
        fields.leadingBuilder = options.leadingBuilder;
    const QString uuid = row->uuid;
    fields.onFilesDropped = [uuid](const QWidget *context, QStringList files) {
        ListRowActions::dropFiles(context, QVObjectType::task, uuid, std::move(files));
    };
    const bool showHint = options.showDoubleClickHint && needsDoubleClickHint(options.appBloc);
    const bool hasPadding = bool(options.extraContentPaddingGetter);
    // The default indent applies only where the caller gave no getter of its own.
    if (!hasPadding)
        fields.extraContentPaddingGetter = [] { return QMargins(taskIndent, 0, 0, 0); };
    // `options` is a reference parameter and the builder outlives this call, so the lambda holds a
    // copy.
    fields.extraContentBuilder = [row, grayed, actionsEnabled, showHint, options]() -> QWidget * {
        // A task without dates gets the chips line even if it has no project, context or
        // checklist; a task with dates needs at least one of these. With the actions disabled
        // there is no such line.
        const bool chips = actionsEnabled &&
            (!row->datesInfo || row->projectInfo || !row->contextInfoList.isEmpty() ||
             row->checklistItemCount > 0);
        QWidget *footer = options.footerBuilder ? options.footerBuilder() : nullptr;
        QWidget *extra = options.extraContentBuilder ? options.extraContentBuilder() : nullptr;
        // The footer and the extra widget already exist here. Both are part of the test, so
        // returning early cannot leave one of them without a parent.
        if (!row->datesInfo && !chips && !footer && !extra)
            return nullptr;
        // The layout hands each added widget to the block. The order from top to bottom is extra
        // content, dates, chips, footer.
        auto *block = new QWidget;
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (extra)
            column->addWidget(extra);
        if (row->datesInfo) {
            DatesRowBuilder::Input input;
            input.datesInfo = *row->datesInfo;
            input.repetitionInfo = row->repetitionInfo;
            input.grayed = grayed;
            // A task that is completed as well as cancelled keeps its dates open to the pointer.
            input.ignoresPointer = row->cancelled && !row->completed;
            column->addWidget(DatesRowBuilder::build(input));
        }
        if (chips) {
            DesktopLinkedObjects::Fields linked;
            linked.parentInfo = row->projectInfo;
            linked.contextInfoList = row->contextInfoList;
            linked.grayed = grayed;
            linked.hideParent = options.hideParent || row->hideParent;
            // `showHint` is the answer from when the fields were built, while the next field
            // passes on the option itself, whatever the app's state was then.
            linked.showHint = showHint;
            linked.followsHintFlag = options.showDoubleClickHint;
            linked.appBloc = options.appBloc;
            if (row->checklistItemCount >= 1) {
                const int count = row->checklistItemCount;
                linked.leadingBuilder = [count, grayed] { return new ChecklistBadge(count, grayed); };
            }
            column->addWidget(new DesktopLinkedObjects(std::move(linked)));
        }
        if (footer)
            column->addWidget(footer);
        return block;
    };
    return fields;
}
