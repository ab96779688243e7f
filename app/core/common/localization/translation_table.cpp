/*
 * Parses a table and resolves keys in it, either directly or through one level of named group.
 * Plural groups are told apart from named groups by their content alone, so a lookup never reaches
 * inside a plural group.
 */
#include "core/common/localization/translation_table.h"

#include <QtCore/QJsonDocument>

std::optional<TranslationTable> TranslationTable::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return TranslationTable(document.object());
}

QJsonValue TranslationTable::entry(const QString &key) const
{
    // A whole-key match wins, even when the key contains a dot.
    const auto direct = m_entries.constFind(key);
    if (direct != m_entries.constEnd())
        return *direct;
    // Only the first dot splits: "a.b.c" looks for "b.c" in group "a". No dot (-1) or a leading
    // one (0) names no group.
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue group = m_entries.value(key.left(dot));
    if (!group.isObject() || isPluralGroup(group))
        return QJsonValue(QJsonValue::Undefined);
    return group.toObject().value(key.mid(dot + 1));
}

bool TranslationTable::isPluralGroup(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    if (!object.contains(QLatin1String("other")))
        return false;
    static const QStringList categories = { QStringLiteral("zero"), QStringLiteral("one"),
                                            QStringLiteral("two"),  QStringLiteral("few"),
                                            QStringLiteral("many"), QStringLiteral("other") };
    // One foreign key or non-text value makes the object a named group, even if it holds "other".
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!categories.contains(it.key()) || !it.value().isString())
            return false;
    }
    return true;
}
