#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

// One row of the object picker: icon and title, a rounded highlight when chosen, greyed when it
// cannot be tapped. A tap (or Enter on it in the tree) calls `onTap`; what it does is the popup's.
class ObjectSelectionRow : public QWidget
{
    Q_OBJECT

public:
    ObjectSelectionRow(SelectionListItem item, bool selected, bool enabled, std::function<void()> onTap,
                       QWidget *parent = nullptr);

    const SelectionListItem &item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    bool isRowEnabled() const { return m_enabled; }
    QString titleText() const;
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SelectionListItem m_item;
    bool m_selected;
    bool m_enabled;
    std::function<void()> m_onTap;
    QLabel *m_title;
};
