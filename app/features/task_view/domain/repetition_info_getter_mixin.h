#pragma once

#include "core/domain/repetition/repetition_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <memory>
#include <optional>

class QVEvent;
class QVTask;
class RepetitionFormatHelper;
class RepetitionHelper;

// Builds the recurrence summary of a task from its completion and skip events: the rule's texts,
// the counts, and the strip of up to seven occurrences around the next open one (the reference).
class RepetitionInfoGetterMixin
{
public:
    RepetitionInfoGetterMixin();
    ~RepetitionInfoGetterMixin();

    // None for a task without a rule (or without the two dates a rule needs). `now` is the local
    // time to the second; the default reads the clock.
    std::optional<RepetitionInfo> getRepetitionInfo(const QVTask &task, const QList<QVEvent> &events,
                                                    std::optional<QDateTime> now = std::nullopt) const;

    // The occurrence the summary stands on: the first open one from `now`, or for a counted rule
    // whose last day lies before today the occurrence one period after that day.
    QDateTime referenceDate(const QVTask &task, const QList<QVEvent> &events, const QDateTime &now) const;

    // The first occurrence, not before `from`, that has no event; when the calendar holds none (a
    // rule received with a huge period), the first one without an event at all, else the first one.
    QDateTime firstOpenOccurrence(const QVTask &task, const QList<QVEvent> &events,
                                  const std::optional<QDateTime> &from = std::nullopt) const;

protected:
    const RepetitionHelper &repetitionHelper() const;
    const RepetitionFormatHelper &repetitionFormatHelper() const;

private:
    QList<IndicatorData> indicators(const QVTask &task, const QList<QVEvent> &events,
                                    const QDateTime &reference,
                                    const std::optional<QDateTime> &deadline) const;

    mutable std::unique_ptr<RepetitionHelper> m_helper;
    mutable std::unique_ptr<RepetitionFormatHelper> m_formatter;
};
