#pragma once

#include "core/domain/model/repetition.h"

#include <QtWidgets/QWidget>

#include <optional>

class ElidedLabel;
class QLabel;
class TapArea;

// The number of repetitions: the label ("number_of_weeks" for a by-weekday rule,
// "repetition_count" otherwise) and at its end either the add button (50 wide) of an endless rule
// or a 120-wide group of decrement button, the count and increment button. The decrement exists
// only while a count is set, so no decrement is ever reported for an endless rule.
class RepetitionCounter : public QWidget
{
    Q_OBJECT

public:
    explicit RepetitionCounter(QWidget *parent = nullptr);

    // The working rule's kind and the count (none: endless).
    void setValue(std::optional<RepetitionType> type, std::optional<int> count);

    QString labelText() const;
    QString countText() const;
    bool isEndless() const { return !m_count.has_value(); }
    TapArea *addButton() const { return m_add; }
    TapArea *decrementButton() const { return m_decrement; }
    TapArea *incrementButton() const { return m_increment; }

Q_SIGNALS:
    void countIncremented();
    void countDecremented();

private:
    std::optional<int> m_count;
    ElidedLabel *m_label;
    QLabel *m_countLabel;
    TapArea *m_add;
    QWidget *m_group;
    TapArea *m_decrement;
    TapArea *m_increment;
};
