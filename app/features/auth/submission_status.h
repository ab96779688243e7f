#pragma once

// Where an account form's submission stands. A failure returns to `initial` at once, so that the
// same error is reported again on the next attempt.
enum class SubmissionStatus { initial, submitting, success, failed };
