#pragma once

#include "core/presentation/widgets/app_screen.h"

class FeatureContext;
class QLabel;
class SvgView;

// The placeholder of a feature that is not available yet: a box with the words in large bold
// letters and a picture over its top right corner.
class ComingSoonBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pictureSize = 200;

    explicit ComingSoonBody(QWidget *parent = nullptr);

    // Where the box and the picture are, in this widget.
    QRect boxRect() const;
    QRect pictureRect() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
    SvgView *m_picture;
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
