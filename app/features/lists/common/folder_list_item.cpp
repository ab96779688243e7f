/*
 * Maps one folder's data and the screen's row options onto the fields passed to the base
 * constructor. The mapping runs before the base exists, so it uses only its two arguments, and the
 * closures it stores own copies of what they need.
 */
#include "features/lists/common/folder_list_item.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/row_palette.h"

FolderListItem::FolderListItem(std::shared_ptr<const FolderItemInfo> row, ObjectRowOptions options,
                               QWidget *parent)
    : BaseListItem(fieldsFor(row, options), parent)
{ }

BaseListItem::Fields FolderListItem::fieldsFor(const std::shared_ptr<const FolderItemInfo> &row,
                                               const ObjectRowOptions &options)
{
    // An option that is set wins, even when it is false; only an unset one falls back to the
    // cancelled state.
    const bool grayed = options.grayed.value_or(row->cancelled);
    Fields fields;
    fields.uuid = row->uuid;
    fields.objectType = QVObjectType::folder;
    fields.title = row->title;
    fields.subtitle = row->subtitle;
    fields.memo = row->memo;
    fields.isFavorite = row->isFavorite;
    fields.grayed = grayed;
    // The options can't switch the actions back on for a cancelled folder.
    fields.actionsEnabled = options.actionsEnabled && !row->cancelled;
    fields.titleBuilder = options.titleBuilder;
    fields.extraContentPaddingGetter = options.extraContentPaddingGetter;
    fields.extraContentBuilder = options.extraContentBuilder;
    const QList<PopupMenuItemData> entries = options.contextMenuEntries;
    fields.onShowContextMenu = [entries] { return entries; };
    fields.onTap = options.onTap;
    fields.onEdit = options.onEdit;
    fields.onFavorite = options.onFavorite;
    const bool cancelled = row->cancelled;
    // The glyph follows `cancelled` and the colour follows `grayed`: a cancelled folder with
    // `grayed` set to false shows the cancelled glyph in the primary colour.
    fields.leadingBuilder = [cancelled, grayed](bool) -> QWidget * {
        const QChar glyph(cancelled ? cancelledGlyph : folderGlyph);
        if (grayed)
            return new GlyphView(glyph, 20, QColor::fromRgba(RowPalette::grey));
        return GlyphView::inPrimaryColor(glyph, 20);
    };
    return fields;
}
