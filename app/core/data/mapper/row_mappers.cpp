/*
 * Chooses the compile-time RowMapper for a kind that is known only at run time. Both public
 * functions pass a generic lambda to withKind, whose switch hands it an empty std::type_identity
 * tag naming the class, so no object is built just to carry the type. Nothing is kept between
 * calls.
 */
#include "core/data/mapper/row_mappers.h"

#include "core/data/database/database_errors.h"
#include "core/domain/model/qv_enum_traits.h"

namespace row_mappers {

namespace {

// Calls `each` with a value of the class of `type`'s kind.
template<typename Each> decltype(auto) withKind(QVObjectType type, Each &&each)
{
    // Every branch must give the same type, because decltype(auto) deduces one result for the
    // whole function. A kind without a case reaches the throw below.
    switch (type) {
    case QVObjectType::folder:
        return each(std::type_identity<QVFolder>());
    case QVObjectType::context:
        return each(std::type_identity<QVContext>());
    case QVObjectType::project:
        return each(std::type_identity<QVProject>());
    case QVObjectType::task:
        return each(std::type_identity<QVTask>());
    case QVObjectType::event:
        return each(std::type_identity<QVEvent>());
    case QVObjectType::reminder:
        return each(std::type_identity<QVReminder>());
    case QVObjectType::sorting:
        return each(std::type_identity<QVSorting>());
    case QVObjectType::timing:
        return each(std::type_identity<QVTiming>());
    case QVObjectType::checklist:
        return each(std::type_identity<QVChecklist>());
    case QVObjectType::resource:
        return each(std::type_identity<QVResource>());
    case QVObjectType::aiDialog:
        return each(std::type_identity<AiDialogData>());
    case QVObjectType::fileFolder:
        return each(std::type_identity<QVFileFolder>());
    }
    throw UnimplementedError(QStringLiteral("No row mapping for kind %1").arg(enumCode(type)));
}

} // namespace

ColumnMap rowOf(const QVBaseObject &object)
{
    // The explicit ColumnMap result is needed because the reminder branch only throws and would
    // otherwise deduce void, which clashes with the other kinds. The static_cast checks nothing,
    // so objectType() has to agree with the object's real class.
    return withKind(object.objectType(), [&object]<typename T>(std::type_identity<T>) -> ColumnMap {
        if constexpr (std::is_same_v<T, QVReminder>)
            throw UnimplementedError(
                QStringLiteral("No row writer for %1").arg(enumText(object.objectType())));
        else
            return RowMapper<T>::toRow(static_cast<const T &>(object));
    });
}

std::any objectOf(QVObjectType type, const RowView &row)
{
    // std::any gives the different classes one return type; the caller has to any_cast to exactly
    // the class that belongs to `type`.
    return withKind(
        type, [&row]<typename T>(std::type_identity<T>) { return std::any(RowMapper<T>::fromRow(row)); });
}

} // namespace row_mappers
