#pragma once

#include "core/domain/repetition/repetition_info.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

// A day of the occurrence strip: the upper title, the circle with the day of the month coloured by
// the occurrence's kind, and the lower title, in a column as wide as the circle.
class RepetitionDayCircle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDiameter = 34;

    struct Colors
    {
        QColor fill;
        std::optional<QColor> border; // 2 pixels
        QColor number;
        bool operator==(const Colors &) const = default;
    };
    // The circle's colours for a kind of occurrence in the dark or the light theme.
    static Colors colorsFor(IndicatorType type, bool dark);

    explicit RepetitionDayCircle(const IndicatorData &data, QWidget *parent = nullptr);

    const IndicatorData &data() const { return m_data; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IndicatorData m_data;
};

// A count of occurrences: the label and, 8 pixels after it, the count in bold in its colour.
class EventCountView : public QWidget
{
    Q_OBJECT

public:
    EventCountView(const QString &label, const QString &count, const QColor &color,
                   QWidget *parent = nullptr);

    QLabel *countLabel() const { return m_count; }

private:
    QLabel *m_count;
};

// How many occurrences remain: the caption and, below it, the deadline text in a bordered box
// that stands 16 pixels out to the left of the caption.
class DeadlineView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShift = 16;

    explicit DeadlineView(const RepetitionInfo &info, QWidget *parent = nullptr);
};

// The recurrence of the card: a bordered box titled with the period, holding the schedule line, the
// strip of every occurrence given, the deadline when there is one, the counts that are not zero and
// the action area (the skip actions) below.
class RepetitionSection : public QFrame
{
    Q_OBJECT

public:
    static const QColor completedColor;
    static const QColor missedColor;
    static const QColor skippedColor;

    RepetitionSection(const RepetitionInfo &info, QWidget *actionArea, QWidget *parent = nullptr);

    QList<RepetitionDayCircle *> circles() const { return m_circles; }
    // The count rows shown, by their label key.
    QStringList countKeys() const { return m_countKeys; }
    bool hasDeadlineView() const { return m_deadline != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<RepetitionDayCircle *> m_circles;
    QStringList m_countKeys;
    DeadlineView *m_deadline = nullptr;
};
