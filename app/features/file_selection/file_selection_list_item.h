#pragma once

#include <QtWidgets/QWidget>

#include <functional>

// A row of the attachment picker: the kind's icon on a dark square and the name. A chosen row has
// a 2-unit accent border; an unchosen one a transparent border of the same width.
class FileSelectionListItem : public QWidget
{
    Q_OBJECT

public:
    FileSelectionListItem(QChar icon, const QString &name, bool selected, std::function<void()> onTap,
                          QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setCurrent(bool current);
    void tap();

protected:
    // A row without content of its own (the grid's tiles lay out their picture themselves).
    FileSelectionListItem(const QString &name, bool selected, std::function<void()> onTap, QWidget *parent);

    // The accent when chosen, a faint accent when current, else transparent.
    QColor borderColor() const;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    bool m_current = false;
    std::function<void()> m_onTap;
};
