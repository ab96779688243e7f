#pragma once

#include <QtCore/QLatin1String>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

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
        virtual QVariant value(const char *key) const = 0;
    };

    RowView(const QVariantMap &map)
        : m_map(&map)
    { }
    explicit RowView(const Columns &columns)
        : m_columns(&columns)
    { }

    QVariant value(const char *key) const
    {
        return m_map ? m_map->value(QLatin1String(key)) : m_columns->value(key);
    }

private:
    const QVariantMap *m_map = nullptr;
    const Columns *m_columns = nullptr;
};
