#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

class QLabel;

// The coloured band at the top of a list screen: an optional icon, the title (at most three lines),
// the favourite mark, and room for the screen's own controls at the right end.
class ListHeader : public QWidget
{
    Q_OBJECT

public:
    ListHeader(const QString &title, const QIcon &icon = {}, bool isFavorite = false,
               QWidget *trailing = nullptr, QWidget *parent = nullptr);

    QString title() const;
    // The title as drawn in the current width (cut with an ellipsis on the third line).
    QString shownTitle() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Title;
    class Glyph;
    void applyTheme();

    Title *m_title;
    Glyph *m_icon = nullptr;
    QWidget *m_trailing;
};
