#include "core/domain/model/qv_resource.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>
#include <optional>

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

// Reads the JSON string literal at `at` that holds no escape, no control character and nothing
// from U+D800 on, and moves `at` past it; none for anything else.
std::optional<QString> plainStringAt(const QString &text, qsizetype &at)
{
    if (at >= text.size() || text.at(at) != u'"')
        return std::nullopt;
    const qsizetype start = at + 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'"') {
            at = i + 1;
            return text.mid(start, i - start);
        }
        // Surrogates and the characters after them are left to the reader, which may replace
        // some of them.
        if (c == u'\\' || c < 0x20 || c >= 0xD800)
            return std::nullopt;
    }
    return std::nullopt;
}

bool skip(const QString &text, qsizetype &at, QLatin1String expected)
{
    if (!QStringView(text).mid(at).startsWith(expected))
        return false;
    at += expected.size();
    return true;
}

// The fields of metadata in the form `encodeMetaData` writes (the keys in its order, no blanks,
// names without escapes, a size of up to 15 digits), read without building a JSON document; a
// list of thousands of attachments spends most of its decoding there. None for any other text,
// which the JSON reader then decides on.
std::optional<QVFileResource::Fields> writtenForm(const QString &metaData)
{
    QVFileResource::Fields fields;
    qsizetype at = 0;
    if (!skip(metaData, at, QLatin1String("{\"fileName\":")))
        return std::nullopt;
    std::optional<QString> fileName = plainStringAt(metaData, at);
    if (!fileName || !skip(metaData, at, QLatin1String(",\"originalFileName\":")))
        return std::nullopt;
    std::optional<QString> originalFileName = plainStringAt(metaData, at);
    if (!originalFileName || !skip(metaData, at, QLatin1String(",\"fileSize\":")))
        return std::nullopt;
    const bool negative = at < metaData.size() && metaData.at(at) == u'-';
    if (negative)
        ++at;
    const qsizetype digitsStart = at;
    qint64 size = 0;
    while (at < metaData.size() && metaData.at(at) >= u'0' && metaData.at(at) <= u'9') {
        // Longer sizes go through the reader.
        if (at - digitsStart == 15)
            return std::nullopt;
        size = size * 10 + (metaData.at(at).unicode() - u'0');
        ++at;
    }
    const qsizetype digits = at - digitsStart;
    // JSON allows no leading zero; "-0" goes through the reader too.
    if (digits == 0 || (digits > 1 && metaData.at(digitsStart) == u'0') || (negative && size == 0))
        return std::nullopt;
    if (at + 1 != metaData.size() || metaData.at(at) != u'}')
        return std::nullopt;
    fields.fileName = std::move(*fileName);
    fields.originalFileName = std::move(*originalFileName);
    fields.fileSize = negative ? -size : size;
    return fields;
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
    if (const std::optional<Fields> written = writtenForm(resource.metaData))
        return written->fileSize;
    return metaDataSize(metaDataObject(resource.metaData));
}

QVFileResource::Fields QVFileResource::decode(const QString &metaData)
{
    if (std::optional<Fields> written = writtenForm(metaData))
        return std::move(*written);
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
