/*
 * Gives the card wrapped, selectable text and answers height queries through a cache, with
 * QLabel's own calculation as the source.
 */
#include "features/task_view/presentation/widgets/card_text_label.h"

CardTextLabel::CardTextLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

int CardTextLabel::heightForWidth(int width) const
{
    return m_heights.height(*this, width, [this](int at) { return QLabel::heightForWidth(at); });
}
