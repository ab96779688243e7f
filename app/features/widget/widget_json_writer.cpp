/*
 * Builds JSON text by hand from escaped pieces, because QJsonObject would sort its keys.
 */
#include "features/widget/widget_json_writer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace {

// A scalar's JSON text, escaped as the JSON writer escapes it.
QString jsonText(const QJsonValue &value)
{
    // QJsonDocument takes only an array or object at the top, so the scalar is wrapped and the
    // brackets are cut off again: ["a"] becomes "a".
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

void WidgetJsonWriter::add(const QString &key, const QJsonValue &value)
{
    addRaw(key, jsonText(value));
}

// Nothing checks the text or looks for a repeated key.
void WidgetJsonWriter::addRaw(const QString &key, const QString &json)
{
    m_members.append(jsonText(key) + QLatin1Char(':') + json);
}

QString WidgetJsonWriter::text() const
{
    return QLatin1Char('{') + m_members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString WidgetJsonWriter::array(const QStringList &elements)
{
    return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
}
