#pragma once

// The category of a usage event, sent as its code.
enum class AnalyticsEventCategory {
    defaultCategory = 0,
    error = 1,
};

// The kinds of usage events with the codes the events service knows.
enum class AnalyticsEventType {
    accountCreation = 3,
    taskCreation = 11,
    projectCreation = 12,
    categoryCreation = 13,
    contextCreation = 14,
    taskCompletion = 15,
    projectCompletion = 16,
    firstAppLaunch = 20,
    appLaunch = 21,
    onboardingCompletion = 23,
    taskDeletion = 30,
    taskCancellation = 31,
    taskReactivation = 32,
    projectDeletion = 33,
    projectCancellation = 34,
    projectReactivation = 35,
    categoryDeletion = 36,
    categoryCancellation = 37,
    categoryReactivation = 38,
    contextDeletion = 39,
    timeTrackerStarted = 40,
    timeTrackerStopped = 41,
    internalAppError = 100,
};
