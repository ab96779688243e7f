#pragma once

// Takes the keyboard focus away from the text field that holds it (if any), as every picker and
// every control of the task editor does before it acts, so that typed text is committed first.
void releaseTextFocus();
