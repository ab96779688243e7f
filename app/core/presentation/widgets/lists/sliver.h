#pragma once

#include <QtCore/QObject>

class QAbstractItemModel;
class QWidget;

// One run of rows of a SliverScrollView: the rows of a model, each shown by a widget that the
// sliver makes. The view makes widgets only for the rows it shows and hands widgets of rows that
// left the screen back for reuse.
class Sliver : public QObject
{
    Q_OBJECT

public:
    explicit Sliver(QObject *parent = nullptr);
    ~Sliver() override;

    // A flat model (rows of the root only).
    virtual QAbstractItemModel *model() const = 0;

    // The widget of `row`. `recycled` is null or a widget this sliver made for an earlier row of the
    // same kind that is not shown any more: return it updated to show `row`, or a new widget (the
    // view then deletes `recycled`).
    virtual QWidget *createRowView(int row, QWidget *recycled) = 0;

    // Widgets of rows of one kind may be recycled for one another.
    virtual quintptr rowKind(int row) const;

    // Whether rows that the model inserts or removes grow and shrink into place.
    virtual bool animatesChanges() const;

    // Told the width available to the rows before they are laid out.
    virtual void setAvailableWidth(int width);
};
