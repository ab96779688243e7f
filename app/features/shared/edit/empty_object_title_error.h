#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

// The message every editor shows when the user saves an object without a name (its title, trimmed
// of white space at both ends, is empty): the error dialog "save_error_title" / "input_name_title"
// with its one button "try_again_title". Completes when the dialog is closed.
QCoro::Task<> showEmptyObjectTitleError(QWidget *context);
