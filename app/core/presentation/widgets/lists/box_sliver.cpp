/*
 * Supplies a scrolling page with a single row, backed by a one-cell model and shown by a widget
 * from the builder.
 */
#include "core/presentation/widgets/lists/box_sliver.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QWidget>

BoxSliver::BoxSliver(Builder builder, QObject *parent)
    : Sliver(parent)
    , m_builder(std::move(builder))
    , m_model(new QStandardItemModel(1, 1, this))
{ }

BoxSliver::~BoxSliver() = default;

QAbstractItemModel *BoxSliver::model() const
{
    return m_model;
}

QWidget *BoxSliver::createRowView(int, QWidget *recycled)
{
    if (recycled)
        return recycled;
    // The builder runs only when no recycled view is at hand; without a builder or a result, a
    // blank widget fills the row.
    QWidget *view = m_builder ? m_builder() : nullptr;
    return view ? view : new QWidget;
}

bool BoxSliver::animatesChanges() const
{
    return false;
}
