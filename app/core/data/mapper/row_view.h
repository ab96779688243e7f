#pragma once

#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <cstddef>

// One value of a result row by its kind: what the row records need to check and take it, without
// the QVariant a value would otherwise be wrapped in.
struct RowCell
{
    enum class Kind { missing, integer, real, text, other };

    Kind kind = Kind::missing;
    qint64 integer = 0;
    double real = 0;
    QString text;

    // Null and invalid values are missing; booleans and integers of every width are integers.
    static RowCell of(const QVariant &value)
    {
        RowCell cell;
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            cell.kind = Kind::real;
            cell.real = value.toDouble();
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            cell.kind = Kind::integer;
            cell.integer = value.toLongLong();
            break;
        case QMetaType::QString:
            cell.kind = Kind::text;
            cell.text = value.toString();
            break;
        default:
            cell.kind = Kind::other;
        }
        return cell;
    }
};

// The name of a result column as the row records ask for it. It can only be made from a string
// literal: text that lives as long as the program and never changes, so that two keys at one
// address are one name and a statement's columns can be found again by the key's address.
class RowKey
{
public:
    template<std::size_t N>
    consteval RowKey(const char (&text)[N]) // NOLINT(google-explicit-constructor): keys are literals
        : m_text(text)
    { }

    const char *text() const { return m_text; }

private:
    const char *m_text;
};

// One result row as the row records read it: a map from column name to value, or a row of a
// running statement whose columns are found by name (RowView::Columns) without copying the row
// into a map first. A missing column reads as an invalid value, like a key missing from a map.
class RowView
{
public:
    // The values of a row by column name; the object must outlive the view.
    class Columns
    {
    public:
        virtual ~Columns() = default;
        virtual QVariant value(RowKey key) const = 0;
        virtual RowCell cell(RowKey key) const { return RowCell::of(value(key)); }
    };

    RowView(const QVariantMap &map)
        : m_map(&map)
    { }
    explicit RowView(const Columns &columns)
        : m_columns(&columns)
    { }

    QVariant value(RowKey key) const
    {
        return m_map ? m_map->value(QLatin1String(key.text())) : m_columns->value(key);
    }

    RowCell cell(RowKey key) const
    {
        return m_map ? RowCell::of(m_map->value(QLatin1String(key.text()))) : m_columns->cell(key);
    }

private:
    const QVariantMap *m_map = nullptr;
    const Columns *m_columns = nullptr;
};
