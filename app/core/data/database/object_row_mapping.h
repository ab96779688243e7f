#pragma once

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"
#include "core/data/mapper/statement_row.h"
#include "core/domain/model/qv_base_object.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QVariantMap>

#include <any>
#include <functional>

// How the rows of one stored kind become domain objects and back: a result row of the object
// SELECT (with "parent" and, for projects and tasks, "contexts") to the kind's object, and an object
// to its ordered column map (with "internal_id", the parent reference under "parent_id" and
// "contexts"). The row records and mappers install one mapping per kind when the library loads;
// the query layer only calls them. A kind without a mapping fails its reads and writes with
// UnimplementedError.
class ObjectRowMappings
{
public:
    using FromRow = std::function<std::any(const RowView &)>;
    using ToRow = std::function<ColumnMap(const QVBaseObject &)>;

    struct Mapping
    {
        FromRow fromRow;
        ToRow toRow; // empty for a kind that is never written (reminders)
        // The typed reader behind `fromRow` (a std::function<T(const RowView &)>), when installed
        // through the typed `install`: a read of many rows skips boxing each object.
        std::any typedFromRow;
        // The same reading straight from a statement's row (a std::function<T(const StatementRow
        // &)>), for the kinds that read many rows at once; empty for the others.
        std::any typedFromStatement;
    };

    static void install(QVObjectType type, Mapping mapping);
    // The installed mapping of a kind (empty when none).
    static Mapping mapping(QVObjectType type);
    // The typed form of `install`, with a reader of statement rows for the kinds that read many
    // rows at once.
    template<typename T>
    static void install(QVObjectType type, std::function<T(const RowView &)> fromRow,
                        std::function<ColumnMap(const T &)> toRow,
                        std::function<T(const StatementRow &)> fromStatement = {})
    {
        install(type,
                Mapping { [fromRow](const RowView &row) { return std::any(fromRow(row)); },
                          toRow ? ToRow([toRow = std::move(toRow)](const QVBaseObject &object) {
                              return toRow(dynamic_cast<const T &>(object));
                          })
                                : ToRow(),
                          std::any(std::move(fromRow)),
                          fromStatement ? std::any(std::move(fromStatement)) : std::any() });
    }
    // The reader of statement rows of a kind, null when it has none.
    template<typename T>
    static const std::function<T(const StatementRow &)> *statementReader(QVObjectType type)
    {
        return std::any_cast<std::function<T(const StatementRow &)>>(&typedFromStatement(type));
    }

    // The domain object of one row; T is the kind's class.
    template<typename T> static T toObject(QVObjectType type, const RowView &row)
    {
        using Typed = std::function<T(const RowView &)>;
        if (const auto *typed = std::any_cast<Typed>(&typedFromRow(type)))
            return (*typed)(row);
        return std::any_cast<T>(fromRow(type, row));
    }
    static std::any fromRow(QVObjectType type, const RowView &row);
    // The typed reader of a kind, empty when the kind was installed untyped.
    static const std::any &typedFromRow(QVObjectType type);
    static const std::any &typedFromStatement(QVObjectType type);
    static ColumnMap toRow(const QVBaseObject &object);
};
