#include "features/coming_soon/coming_soon_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ComingSoonBody::ComingSoonBody(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(translate(QStringLiteral("coming_soon")));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(ui::font(18, 600));
    layout->addWidget(text, 1, Qt::AlignCenter);
}

void installComingSoon(FeatureContext &context)
{
    context.routes().add(RoutePaths::comingSoon, [](const RouteMatch &) { return new ComingSoonScreen; });
}
