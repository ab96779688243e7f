/*
 * Keeps one process-wide table of row readers and writers, indexed by the code of the object kind,
 * and dispatches through it. A slot stays empty until install fills it. The untyped read and the
 * write check for that and throw, while the typed getters hand back an empty std::any for the
 * caller to test.
 */
#include "core/data/database/object_row_mapping.h"

#include "core/data/database/database_errors.h"
#include "core/domain/model/qv_enum_traits.h"

#include <array>

namespace {

using Mapping = ObjectRowMappings::Mapping;

std::array<Mapping, enumCount<QVObjectType>()> &mappings()
{
    // Built on the first call, so an install that runs during static initialization of another
    // source file finds the table ready.
    static std::array<Mapping, enumCount<QVObjectType>()> table;
    return table;
}

} // namespace

void ObjectRowMappings::install(QVObjectType type, Mapping mapping)
{
    mappings()[size_t(enumCode(type))] = std::move(mapping);
}

ObjectRowMappings::Mapping ObjectRowMappings::mapping(QVObjectType type)
{
    return mappings()[size_t(enumCode(type))];
}

std::any ObjectRowMappings::fromRow(QVObjectType type, const RowView &row)
{
    const Mapping &mapping = mappings()[size_t(enumCode(type))];
    if (!mapping.fromRow)
        throw UnimplementedError(QStringLiteral("No row reader for %1").arg(enumText(type)));
    return mapping.fromRow(row);
}

const std::any &ObjectRowMappings::typedFromRow(QVObjectType type)
{
    return mappings()[size_t(enumCode(type))].typedFromRow;
}

const std::any &ObjectRowMappings::typedFromStatement(QVObjectType type)
{
    return mappings()[size_t(enumCode(type))].typedFromStatement;
}

ColumnMap ObjectRowMappings::toRow(const QVBaseObject &object)
{
    const Mapping &mapping = mappings()[size_t(enumCode(object.objectType()))];
    if (!mapping.toRow)
        throw UnimplementedError(QStringLiteral("No row writer for %1").arg(enumText(object.objectType())));
    return mapping.toRow(object);
}
