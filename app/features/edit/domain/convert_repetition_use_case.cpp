/*
 * Turns a recurrence rule and the task's end date into texts and values ready to show. The rule's
 * kind goes through a translation key, while the period and the last date come from shared
 * helpers. Weekdays, count and deadline are filled only when the rule yields them, so an unset
 * field means there is nothing to show.
 */
#include "features/edit/domain/convert_repetition_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/repetition_format_helper.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/list_dates_formatter.h"

namespace {
QString typeKey(RepetitionType type)
{
    switch (type) {
    case RepetitionType::daily:
        return QStringLiteral("daily");
    case RepetitionType::weekly:
        return QStringLiteral("weekly");
    case RepetitionType::monthly:
        return QStringLiteral("monthly");
    case RepetitionType::yearly:
        return QStringLiteral("yearly");
    case RepetitionType::byDaysOfWeek:
        return QStringLiteral("by_days_of_week");
    case RepetitionType::lastDayOfMonth:
        return QStringLiteral("last_day_of_month");
    }
    // Reached only by a value outside the listed kinds; translate() then gets an empty key.
    return {};
}
} // namespace

ConvertRepetitionUseCase::ConvertRepetitionUseCase(Repetition rule, QDateTime startDate, QDateTime endDate,
                                                   const DeviceSettings &settings)
    : m_rule(std::move(rule))
    , m_startDate(std::move(startDate))
    , m_endDate(std::move(endDate))
    , m_settings(settings)
{ }

RepetitionSettings ConvertRepetitionUseCase::exec() const
{
    RepetitionSettings settings;
    settings.typeTitle = translate(typeKey(m_rule.type()));
    settings.periodTitle = RepetitionFormatHelper().formatShortPeriodTitle(m_rule);
    if (!m_rule.daysOfWeek().isEmpty())
        settings.weekdays = m_rule.daysOfWeek();
    // A count below 1 stays unset: 0 gives none, 1 gives 1.
    if (m_rule.repetitions() >= 1)
        settings.count = m_rule.repetitions();
    // Worked out from the task's end date, so the day shown is the one on which the last
    // occurrence ends.
    if (const auto deadline = RepetitionHelper().getRepetitionDeadlineDate(m_endDate, m_rule))
        settings.deadline = ListDatesFormatter(m_settings).formatDate(*deadline, false);
    return settings;
}
