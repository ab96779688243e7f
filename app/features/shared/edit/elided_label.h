#pragma once

#include "core/presentation/widgets/text_style.h"

#include <QtWidgets/QWidget>

// One line of text cut with an ellipsis when it does not fit. A style without colour takes the
// palette's text colour, so it follows the theme.
class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text, const TextStyle &style = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextStyle(const TextStyle &style);
    void setAlignment(Qt::Alignment alignment);
    // The text as drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    TextStyle m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
