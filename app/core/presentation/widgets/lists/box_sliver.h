#pragma once

#include "core/presentation/widgets/lists/sliver.h"

#include <functional>

class QStandardItemModel;

// One fixed row of a scrolling page (a page header, a spacer), built by its builder whenever it
// comes into view.
class BoxSliver : public Sliver
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *()>;

    explicit BoxSliver(Builder builder, QObject *parent = nullptr);
    ~BoxSliver() override;

    QAbstractItemModel *model() const override;
    QWidget *createRowView(int row, QWidget *recycled) override;
    bool animatesChanges() const override;

private:
    Builder m_builder;
    QStandardItemModel *m_model;
};
