#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

// The tile of one editor tab: its icon before its title in a box with round ends. The selected tile
// is filled with the accent colour and shows icon and title in the panel colour; the others are
// unfilled, in grey.
class EditTabTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tileHeight = 44;

    EditTabTile(const QString &title, QChar glyph, const QIcon &icon, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QChar m_glyph;
    QIcon m_icon;
    bool m_selected = false;
};
