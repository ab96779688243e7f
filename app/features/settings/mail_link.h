#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class QWidget;

// Opens a new e-mail in the system's mail program; when none takes it, tells the user to install
// one in a message dialog over `context`.
QCoro::Task<> openMailOrExplain(QWidget *context, QString mailto);
