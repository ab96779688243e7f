/*
 * Styles a word-wrapping label once, in its constructor, by changing copies of its font and
 * palette and setting them back.
 */
#include "features/onboarding/text_bubble.h"

TextBubble::TextBubble(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMaximumWidth(600);
    QFont bubbleFont = font();
    bubbleFont.setPixelSize(22);
    bubbleFont.setWeight(QFont::Medium);
    setFont(bubbleFont);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
}
