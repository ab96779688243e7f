#pragma once

#include <QtWidgets/QAbstractButton>

#include <functional>

// A full-width action row: a glyph and a title inside a rounded box. Enter and Space act like a
// click when it has the focus.
class DTextActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    DTextActionButton(QString title, QChar glyph, std::function<void()> onTap, QWidget *parent = nullptr);

    QChar glyph() const { return m_glyph; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QChar m_glyph;
    bool m_hovered = false;
};
