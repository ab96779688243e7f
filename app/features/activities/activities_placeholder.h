#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QSvgWidget;

// The empty activity log: in the middle, 80% of the width, the text and 32 below it the picture of
// the theme; white behind it in the light theme.
class ActivitiesPlaceholder : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pictureGap = 32;
    static constexpr QSize pictureSize { 200, 160 };

    explicit ActivitiesPlaceholder(QWidget *parent = nullptr);

    QLabel *text() const { return m_text; }
    QSvgWidget *picture() const { return m_picture; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    void place();

    QLabel *m_text;
    QSvgWidget *m_picture;
};
