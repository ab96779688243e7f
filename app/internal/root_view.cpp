#include "internal/root_view.h"

RootView::RootView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RootView"));
    setAutoFillBackground(true);
}
