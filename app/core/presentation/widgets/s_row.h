#pragma once

#include "core/presentation/widgets/flex_options.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QBoxLayout;

// A row (`SRow`) or column (`SColumn`) that puts a fixed gap between its children: with a spacing
// and at least two children, a spacer of that size follows every child but the last.
class SFlex : public QWidget
{
    Q_OBJECT

public:
    QBoxLayout *boxLayout() const { return m_layout; }

protected:
    SFlex(Qt::Orientation orientation, const QList<QWidget *> &children, const FlexOptions &options,
          QWidget *parent);

private:
    QBoxLayout *m_layout;
};

class SRow : public SFlex
{
    Q_OBJECT

public:
    explicit SRow(const QList<QWidget *> &children, const FlexOptions &options = {},
                  QWidget *parent = nullptr);
};

class SColumn : public SFlex
{
    Q_OBJECT

public:
    explicit SColumn(const QList<QWidget *> &children, const FlexOptions &options = {},
                     QWidget *parent = nullptr);
};
