/*
 * Translates a project's row data and the list's options into the Fields that BaseListItem is
 * constructed with. Plain values are copied at once, while the leading icon and the block under
 * the title are closures that create widgets when called. These closures hold the row through its
 * shared pointer and the options by value, so they stay valid after fieldsFor returns.
 */
#include "features/lists/common/project_list_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/dates_row_builder.h"
#include "features/lists/common/desktop_linked_objects.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/row_palette.h"

#include <QtWidgets/QVBoxLayout>

ProjectListItem::ProjectListItem(std::shared_ptr<const ProjectItemInfo> row, ObjectRowOptions options,
                                 QWidget *parent)
    : BaseListItem(fieldsFor(row, options), parent)
{ }

// Completed is tested first, so a row with both flags shows the completed mark; the project's own
// icon appears only when neither is set.
QChar ProjectListItem::leadingGlyph(const ProjectItemInfo &row)
{
    if (row.completed)
        return QChar(completedGlyph);
    if (row.cancelled)
        return QChar(cancelledGlyph);
    return IconHelper::projectIconBy(row.iconId);
}

bool ProjectListItem::grayedByDefault(const ProjectItemInfo &row)
{
    return row.completed || row.cancelled;
}

BaseListItem::Fields ProjectListItem::fieldsFor(const std::shared_ptr<const ProjectItemInfo> &row,
                                                const ObjectRowOptions &options)
{
    // A value given by the list wins, even false: a completed project can be shown undimmed.
    const bool grayed = options.grayed.value_or(grayedByDefault(*row));
    // Cancelling switches the controls off whatever the list asked for; completion alone doesn't.
    const bool actionsEnabled = options.actionsEnabled && !row->cancelled;
    Fields fields;
    fields.uuid = row->uuid;
    fields.objectType = QVObjectType::project;
    fields.title = row->title;
    fields.subtitle = row->subtitle;
    fields.memo = row->memo;
    fields.isFavorite = row->isFavorite;
    fields.grayed = grayed;
    fields.actionsEnabled = actionsEnabled;
    if (row->borderColor)
        fields.borderColor = QColor::fromRgba(*row->borderColor);
    fields.titleBuilder = options.titleBuilder;
    fields.extraContentPaddingGetter = options.extraContentPaddingGetter;
    const QList<PopupMenuItemData> entries = options.contextMenuEntries;
    fields.onShowContextMenu = [entries] { return entries; };
    fields.onTap = options.onTap;
    fields.onEdit = options.onEdit;
    fields.onFavorite = options.onFavorite;
    // The pressed flag is ignored because the icon looks the same while the row is pressed.
    fields.leadingBuilder = [row, grayed](bool) -> QWidget * {
        if (grayed)
            return new GlyphView(leadingGlyph(*row), 20, QColor::fromRgba(RowPalette::grey));
        return GlyphView::inPrimaryColor(leadingGlyph(*row), 20);
    };
    // Chips need enabled actions. A project with dates but neither folder nor contexts gets none;
    // without dates the chips view is added even with nothing to show, provided something else
    // calls for the block.
    const bool chips =
        actionsEnabled && (!row->datesInfo || row->folderInfo || !row->contextInfoList.isEmpty());
    // Without any of these the extra content builder stays unset, so a bare project has no block
    // under its title.
    const bool hasBlock = row->datesInfo || row->folderInfo || !row->contextInfoList.isEmpty() ||
        options.footerBuilder || options.extraContentBuilder;
    if (!hasBlock)
        return fields;
    // Stacks the parts from top to bottom: the list's extra content, dates, chips, footer. A
    // list's builder may return null, and its part is then left out.
    fields.extraContentBuilder = [row, grayed, actionsEnabled, chips, options]() -> QWidget * {
        auto *block = new QWidget;
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (options.extraContentBuilder) {
            if (QWidget *extra = options.extraContentBuilder())
                column->addWidget(extra);
        }
        if (row->datesInfo) {
            DatesRowBuilder::Input input;
            input.datesInfo = *row->datesInfo;
            input.grayed = grayed;
            input.ignoresPointer = !actionsEnabled;
            column->addWidget(DatesRowBuilder::build(input));
        }
        if (chips) {
            DesktopLinkedObjects::Fields linked;
            linked.parentInfo = row->folderInfo;
            linked.contextInfoList = row->contextInfoList;
            linked.grayed = grayed;
            column->addWidget(new DesktopLinkedObjects(std::move(linked)));
        }
        if (options.footerBuilder) {
            if (QWidget *footer = options.footerBuilder())
                column->addWidget(footer);
        }
        return block;
    };
    return fields;
}
