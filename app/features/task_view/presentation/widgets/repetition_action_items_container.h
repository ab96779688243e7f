#pragma once

#include <QtCore/QHash>
#include <QtWidgets/QFrame>

#include <functional>

class TaskActionItem;

// The skip actions under the recurrence: a bordered box with "skip_this_repetition" and
// "skip_all_overdue_repetitions", each only when given, each followed by a full-width divider.
class RepetitionActionItemsContainer : public QFrame
{
    Q_OBJECT

public:
    RepetitionActionItemsContainer(std::function<void()> skipThis, std::function<void()> skipOverdue,
                                   QWidget *parent = nullptr);

    // The rows shown, by their label key.
    const QHash<QString, TaskActionItem *> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHash<QString, TaskActionItem *> m_items;
};
