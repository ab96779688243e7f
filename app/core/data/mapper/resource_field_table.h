#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_resource.h"

#include <array>

namespace field_codecs {

// An attachment's metadata: its JSON text in the row; on the wire the file name, the stored file's
// name and the size, each under a key of its own. Writing fails with ResourceMetaDataException for
// metadata without one of them.
struct FileMetaData
{
    std::array<field_table::WireKey, 3> keys;

    constexpr FileMetaData(field_table::WireKey fileName, field_table::WireKey originalFileName,
                           field_table::WireKey fileSize)
        : keys { fileName, originalFileName, fileSize }
    { }

    template<typename Row> static void fromRow(const Row &row, RowKey key, QString &out)
    {
        Text::fromRow(row, key, out);
    }
    static QVariant toRow(const QString &value) { return value; }

    std::array<OrderedJsonValue, 3> toWire(const QString &metaData) const
    {
        QVFileResource::Fields file = QVFileResource::decode(metaData);
        return { OrderedJsonValue(std::move(file.fileName)),
                 OrderedJsonValue(std::move(file.originalFileName)), OrderedJsonValue(file.fileSize) };
    }
    void fromWire(const QJsonObject &json, QString &out) const
    {
        out = QVFileResource::encodeMetaData(wire_reader::text(json, keys[0].name),
                                             wire_reader::text(json, keys[1].name),
                                             wire_reader::integer(json, keys[2].name));
    }
};

} // namespace field_codecs

// "Resource". Its record is written whole.
template<> struct FieldTable<QVResource> : FieldTableBase
{
    static QVResource blank()
    {
        return QVResource(QVResourceType::file, QDateTime(), QString(), std::nullopt);
    }

    // clang-format off
    static constexpr auto fields = std::tuple(
        rowField<Integer>(&QVResource::internalId, "internal_id"),
        field<Code>(&QVResource::type, "type", u"type").at(6),
        field<Text>(&QVResource::uuid, "uuid", u"file_hash").at(0),
        splitField(&QVResource::metaData, "metadata",
                   field_codecs::FileMetaData({ u"file_name", 1 }, { u"original_name", 2 }, { u"size", 7 })),
        field<Instant>(&QVResource::creationDate, "creation_date", u"creation_date").at(3),
        field<Instant>(&QVResource::changedDate, "changed_date", u"changed_date").at(4),
        field<Code>(&QVResource::state, "state", u"state").at(8),
        rowField<Flag>(&QVResource::isSynced, "is_synced"),
        field(&QVResource::fileFolderUuid, "parent", u"file_folder", Parent { "FileFolder" }).at(5));
    // clang-format on
};
