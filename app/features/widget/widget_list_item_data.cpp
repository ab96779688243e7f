/*
 * Serialises widget rows and their context chips to JSON text. A list is put together from its
 * rows' texts and a row from its chips' texts, with WidgetJsonWriter keeping the keys in the order
 * of the add calls.
 */
#include "features/widget/widget_list_item_data.h"

#include "features/widget/widget_json_writer.h"

namespace {

// An unset value is written as null, so its key is still present and "unknown" stays distinct from
// false.
template<typename T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString WLIContextData::toJson() const
{
    WidgetJsonWriter json;
    json.add(QStringLiteral("uuid"), uuid);
    json.add(QStringLiteral("title"), title);
    json.add(QStringLiteral("isColored"), isColored);
    return json.text();
}

QString WidgetListItemData::toJson() const
{
    WidgetJsonWriter json;
    // The order of these calls is the key order of the document, so moving a line changes the
    // output.
    json.add(QStringLiteral("uuid"), uuid);
    json.add(QStringLiteral("title"), title);
    json.add(QStringLiteral("hasMemo"), hasMemo);
    json.add(QStringLiteral("objectType"), objectType);
    json.add(QStringLiteral("parentUuid"), orNull(parentUuid));
    json.add(QStringLiteral("parentTitle"), orNull(parentTitle));
    json.add(QStringLiteral("datesTitle"), orNull(datesTitle));
    json.add(QStringLiteral("childCountTitle"), orNull(childCountTitle));
    json.add(QStringLiteral("iconId"), QJsonValue(QJsonValue::Null));
    json.add(QStringLiteral("isComplete"), orNull(isComplete));
    json.add(QStringLiteral("isFavorite"), isFavorite);
    json.add(QStringLiteral("isOverdue"), orNull(isOverdue));
    json.add(QStringLiteral("isAlsoAvailable"), orNull(isAlsoAvailable));
    json.add(QStringLiteral("isRecurrent"), orNull(isRecurrent));
    json.add(QStringLiteral("hasReminders"), orNull(hasReminders));
    QStringList chips;
    for (const WLIContextData &context : contexts)
        chips.append(context.toJson());
    // The chips are JSON already; add() would escape them into one string. A row without contexts
    // gets [].
    json.addRaw(QStringLiteral("contexts"), WidgetJsonWriter::array(chips));
    return json.text();
}

// An empty list gives [], not an empty text.
QString WidgetListItemData::listToJson(const QList<WidgetListItemData> &rows)
{
    QStringList elements;
    for (const WidgetListItemData &row : rows)
        elements.append(row.toJson());
    return WidgetJsonWriter::array(elements);
}
