/*
 * Drops the application-wide keyboard focus only when a text or spin box editor holds it; buttons
 * and custom-painted controls keep theirs.
 */
#include "features/edit/task/text_focus.h"

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

void releaseTextFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus &&
        (qobject_cast<QTextEdit *>(focus) || qobject_cast<QLineEdit *>(focus) ||
         qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus)))
        focus->clearFocus();
}
