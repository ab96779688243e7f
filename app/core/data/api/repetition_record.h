#pragma once

#include "core/data/api/ordered_json.h"

class Repetition;

namespace repetition_record {

// The recurrence rule as the task's wire record embeds it, with its keys in the documented order
// "type", "period", "repetitions", "days" (a QJsonObject would sort them). Throws
// RepetitionFormatException for a weekday outside 1 to 7.
OrderedJsonObject toJson(const Repetition &rule);

} // namespace repetition_record
