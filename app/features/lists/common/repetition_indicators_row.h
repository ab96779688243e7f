#pragma once

#include "core/domain/repetition/repetition_info.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// The status rings of a recurring task's occurrences behind the recurrence glyph, in a filled
// box. Later occurrences without an event (`other`) get no ring. Takes no input.
class RepetitionIndicatorsRow : public QWidget
{
    Q_OBJECT

public:
    explicit RepetitionIndicatorsRow(QList<IndicatorType> indicators, QWidget *parent = nullptr);

    // The outline colours of the rings, in order.
    QList<QColor> ringColors() const;
    static QColor colorOf(IndicatorType type);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<IndicatorType> m_rings;
};
