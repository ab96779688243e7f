#pragma once

#include <QtWidgets/QFrame>

class LinkedText;

// The memo of the card: selectable text with tappable links inside a box with a 2-pixel grey
// border.
class TaskMemoSection : public QFrame
{
    Q_OBJECT

public:
    explicit TaskMemoSection(const QString &memo, QWidget *parent = nullptr);

    LinkedText *text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LinkedText *m_text;
};
