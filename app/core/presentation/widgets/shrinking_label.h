#pragma once

#include "core/presentation/widgets/text_style.h"

#include <QtWidgets/QWidget>

// One line of text centred in its box whose font shrinks, down to a minimum size, until the text
// fits; past that it is cut with an ellipsis. A style without colour uses the palette's text colour.
class ShrinkingLabel : public QWidget
{
    Q_OBJECT

public:
    ShrinkingLabel(const QString &text, const TextStyle &style, qreal minimumSize, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextStyle(const TextStyle &style);
    const TextStyle &textStyle() const { return m_style; }
    void setPadding(int padding);
    void setAlignment(Qt::Alignment alignment);

    // The font size the text is drawn at in the current width.
    qreal fittedSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    TextStyle m_style;
    qreal m_minimumSize;
    int m_padding = 0;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
