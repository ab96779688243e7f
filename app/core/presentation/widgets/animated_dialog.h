#pragma once

#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

class QWidget;

// Shows `view` as a modal dialog on the root navigator of `context`'s window: a half-transparent
// black barrier, the view sliding up from one full height below its place over 200 ms. Esc closes
// it; a click on the barrier closes it only when `barrierDismissible`. Completes when it closes.
QCoro::Task<QVariant> showAnimatedDialog(QWidget *context, QWidget *view, bool barrierDismissible = false);
