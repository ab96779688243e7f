// Precompiled header of the UI target.
#pragma once
#include "pch_core.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
