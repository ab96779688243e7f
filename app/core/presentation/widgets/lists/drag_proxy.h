#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

// The copy of a dragged row that follows the pointer, drawn above everything else in the window
// and transparent for the pointer.
class DragProxy : public QWidget
{
    Q_OBJECT

public:
    // A small label with `title` (shortened to fit), for a row dragged out of its list.
    static QPixmap labelPicture(const QString &title, const QFont &font, qreal devicePixelRatio);

    // `source` is a widget of the window the proxy appears in.
    explicit DragProxy(QWidget *source);
    ~DragProxy() override;

    // Shows `picture` scaled to `size` with its top-left corner at `globalTopLeft`.
    void showPicture(const QPixmap &picture, QSize size);
    void moveTo(QPoint globalTopLeft);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
