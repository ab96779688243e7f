/*
 * Translates a context and the caller's row options into the fields that BaseListItem takes. The
 * mapping is a static function because it feeds the base constructor, before the object itself
 * exists. The leading image is passed on as a builder, so the choice between a picture and a glyph
 * is made when that builder is called.
 */
#include "features/lists/common/context_list_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/svg_view.h"
#include "features/lists/common/glyph_view.h"

ContextListItem::ContextListItem(std::shared_ptr<const ContextItemInfo> row, ObjectRowOptions options,
                                 QWidget *parent)
    : BaseListItem(fieldsFor(row, options), parent)
{ }

QString ContextListItem::rootImageOf(const QString &uuid)
{
    if (uuid == u"priority")
        return QStringLiteral("assets/icons/contexts/priority_root.svg");
    if (uuid == u"color")
        return QStringLiteral("assets/icons/contexts/color_root.svg");
    return {};
}

BaseListItem::Fields ContextListItem::fieldsFor(const std::shared_ptr<const ContextItemInfo> &row,
                                                const ObjectRowOptions &options)
{
    Fields fields;
    fields.uuid = row->uuid;
    fields.objectType = QVObjectType::context;
    fields.title = row->title;
    fields.subtitle = row->subtitle;
    fields.memo = row->memo;
    fields.isFavorite = row->isFavorite;
    fields.grayed = options.grayed.value_or(false);
    fields.actionsEnabled = options.actionsEnabled;
    fields.titleBuilder = options.titleBuilder;
    fields.extraContentPaddingGetter = options.extraContentPaddingGetter;
    fields.extraContentBuilder = options.extraContentBuilder;
    // The lambda below owns this copy of the entries, so the menu does not depend on how long
    // `options` lives.
    const QList<PopupMenuItemData> entries = options.contextMenuEntries;
    fields.onShowContextMenu = [entries] { return entries; };
    fields.onTap = options.onTap;
    fields.onEdit = options.onEdit;
    fields.onFavorite = options.onFavorite;
    // Capturing only the uuid keeps the builder free of any reference to `row` after this function
    // returns.
    const QString uuid = row->uuid;
    fields.leadingBuilder = [uuid](bool) -> QWidget * {
        const QString image = rootImageOf(uuid);
        // The first match wins: "priority" gives its root picture, a uuid with a context colour
        // gives a glyph in that colour, and what is left gets the primary colour.
        if (!image.isEmpty())
            return new SvgView(image, 20, 20);
        if (const std::optional<QColor> color = IconHelper::contextColorBy(uuid))
            return new GlyphView(IconHelper::contextIconBy(uuid), 20, *color);
        return GlyphView::inPrimaryColor(IconHelper::contextIconBy(uuid), 20);
    };
    return fields;
}
