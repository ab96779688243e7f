#include "core/domain/model/qv_resource.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace {

QJsonObject metaDataObject(const QString &metaData)
{
    const QJsonDocument document = QJsonDocument::fromJson(metaData.toUtf8());
    if (!document.isObject())
        throw ResourceMetaDataException(QStringLiteral("Attachment metadata is not a JSON object"));
    return document.object();
}

QJsonValue metaDataValue(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw ResourceMetaDataException(QStringLiteral("Attachment metadata has no \"%1\"").arg(key));
    return value;
}

QString metaDataText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = metaDataValue(object, key);
    if (!value.isString())
        throw ResourceMetaDataException(QStringLiteral("Attachment metadata \"%1\" is not a text").arg(key));
    return value.toString();
}

qint64 metaDataSize(const QJsonObject &object)
{
    const QJsonValue value = metaDataValue(object, QLatin1String("fileSize"));
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 9007199254740992.0)
        throw ResourceMetaDataException(QStringLiteral("Attachment metadata \"fileSize\" is not an integer"));
    return static_cast<qint64>(number);
}

// A JSON string literal, escaped as the JSON writer escapes it.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QVResource::QVResource(QVResourceType type_, QDateTime creationDate_, QString metaData_,
                       std::optional<QString> fileFolderUuid_)
    : type(type_)
    , creationDate(std::move(creationDate_))
    , metaData(std::move(metaData_))
    , fileFolderUuid(std::move(fileFolderUuid_))
{ }

QVResource QVResource::copyWith(const Changes &changes) const
{
    QVResource copy = *this;
    copy.changedDate = changes.changedDate.value_or(changedDate);
    applyNullable(copy.fileFolderUuid, changes.fileFolderUuid);
    copy.isSynced = changes.isSynced.value_or(isSynced);
    copy.metaData = changes.metaData.value_or(metaData);
    copy.state = changes.state.value_or(state);
    copy.type = changes.type.value_or(type);
    copy.syncFields.clear();
    return copy;
}

QString QVFileResource::fileName() const
{
    return metaDataText(metaDataObject(resource.metaData), QLatin1String("fileName"));
}

QString QVFileResource::originalFileName() const
{
    return metaDataText(metaDataObject(resource.metaData), QLatin1String("originalFileName"));
}

qint64 QVFileResource::fileSize() const
{
    return metaDataSize(metaDataObject(resource.metaData));
}

QVFileResource::Fields QVFileResource::decode(const QString &metaData)
{
    const QJsonObject object = metaDataObject(metaData);
    return { metaDataText(object, QLatin1String("fileName")),
             metaDataText(object, QLatin1String("originalFileName")), metaDataSize(object) };
}

QString QVFileResource::encodeMetaData(const QString &fileName, const QString &originalFileName,
                                       qint64 fileSize)
{
    QByteArray text("{\"fileName\":");
    text += jsonString(fileName);
    text += ",\"originalFileName\":";
    text += jsonString(originalFileName);
    text += ",\"fileSize\":";
    text += QByteArray::number(fileSize);
    text += '}';
    return QString::fromUtf8(text);
}
