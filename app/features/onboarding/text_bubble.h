#pragma once

#include <QtWidgets/QLabel>

// A centred block of white text, size 22 and medium weight, at most 600 wide.
class TextBubble : public QLabel
{
    Q_OBJECT

public:
    explicit TextBubble(const QString &text, QWidget *parent = nullptr);
};
