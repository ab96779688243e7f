/*
 * Wraps the shared error dialog with two translated texts and returns its task as it is, so the
 * caller does the awaiting.
 */
#include "features/shared/edit/empty_object_title_error.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/message_dialogs.h"

QCoro::Task<> showEmptyObjectTitleError(QWidget *context)
{
    return showErrorDialog(context, translate(QStringLiteral("input_name_title")),
                           translate(QStringLiteral("save_error_title")));
}
