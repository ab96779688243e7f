#pragma once

#include "core/presentation/widgets/app_screen.h"

class FeatureContext;

// The placeholder of a feature that is not available yet: one centred line.
class ComingSoonBody : public QWidget
{
    Q_OBJECT

public:
    explicit ComingSoonBody(QWidget *parent = nullptr);
};

// The screen of the route "coming_soon".
class ComingSoonScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    using DesktopRoundedAppScreen::DesktopRoundedAppScreen;

protected:
    QWidget *buildContent() override { return new ComingSoonBody; }
};

void installComingSoon(FeatureContext &context);
