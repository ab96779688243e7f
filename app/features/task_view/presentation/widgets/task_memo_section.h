#pragma once

#include "core/presentation/widgets/linked_text_view.h"

#include <QtWidgets/QFrame>

// The memo of the card: selectable text with tappable links inside a box with a 2-pixel grey
// border. A memo received through sync may be of any length: it is shown whole, laid out in steps.
class TaskMemoSection : public QFrame
{
    Q_OBJECT

public:
    explicit TaskMemoSection(const QString &memo, QWidget *parent = nullptr);

    LinkedTextView *text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LinkedTextView *m_text;
};
