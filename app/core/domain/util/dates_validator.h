#pragma once

#include "core/domain/model/repetition.h"

#include <QtCore/QDateTime>

#include <optional>

struct DatesValidationResult
{
    QDateTime startDate;
    QDateTime endDate;
};

// Keeps a start and an end date consistent after one of them was edited: the end is never before
// the start, a monthly recurring task spans at most a month, a yearly one at most twelve months,
// and a task with any other rule starts and ends on the same day. The edited date stays; the other
// one yields.
class DatesValidator
{
public:
    DatesValidationResult validate(const QDateTime &endDate, bool endEdited, const QDateTime &startDate,
                                   const std::optional<Repetition> &repetition = std::nullopt) const;
};
