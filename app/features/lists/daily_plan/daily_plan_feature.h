#pragma once

class FeatureContext;

// The daily plan's entry: its route "/daily_plan".
void installDailyPlan(FeatureContext &context);
