#pragma once

#include "core/presentation/widgets/label_height_cache.h"

#include <QtWidgets/QLabel>

// A wrapped, selectable text of the card that remembers its height per width (see
// `LabelHeightCache`): the card's layouts ask each text the same few widths many times while the
// card is built and shown.
class CardTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CardTextLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    LabelHeightCache m_heights;
};
