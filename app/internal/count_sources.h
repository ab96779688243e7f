#pragma once

#include "core/domain/usecases/get_daily_plan_count_use_case.h"
#include "core/domain/usecases/get_vorn_box_count_use_case.h"

// The reads of the two counts over the database of the service locator.
GetDailyPlanCountUseCase::Sources dailyPlanCountSources();
GetVornBoxCountUseCase::Sources vornBoxCountSources();
