#pragma once

#include <QtWidgets/QWidget>

// A row of the editors' fixed height holding one child; with the padding flag 14 free on the left
// and on the right, with the divider flag a full-width line of 1 below the row.
class EditItemContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 56;
    static constexpr int horizontalPadding = 14;

    EditItemContainer(QWidget *child, bool withHorizontalPadding, bool withDivider,
                      QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool hasDivider() const { return m_divider != nullptr; }

private:
    QWidget *m_child;
    QWidget *m_divider = nullptr;
};
