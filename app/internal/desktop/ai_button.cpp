/*
 * Draws a light-blue pill with an icon and a translated title, and turns a tap on it into a push
 * of "/ai" through the navigation bloc. Navigation states decide through isShownAt() whether the
 * button is visible. Its colours are constants, so only a language change has to refresh it.
 */
#include "internal/desktop/ai_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
const QColor foreground = QColor::fromRgba(0xFF0B2A57);
}

AiButton::AiButton(NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("AiButton"));
    setFixedHeight(36);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    auto *icon = new DesktopIconView(DesktopIcon::ofGlyph(DesktopIcons::aiGlyph), 20, QSize(20, 20));
    icon->setColor(foreground);
    row->addWidget(icon);
    m_title = new QLabel(translate(QStringLiteral("ai.title")));
    m_title->setFont(DesktopStyle::font(13, 700));
    // QLabel draws its text with the WindowText role; starting from the label's own palette keeps
    // the other roles as they are.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, foreground);
    m_title->setPalette(palette);
    row->addWidget(m_title);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeTapArea(content, [this] { tap(); }));

    if (navigation) {
        navigation->listen(this, [this](const NavigationState &state) {
            setVisible(isShownAt(state.locationWithoutParams));
        });
        // Applies the state that holds now, so the first visibility does not depend on a later
        // change.
        setVisible(isShownAt(navigation->state().locationWithoutParams));
    }
}

// Compares whole strings: parameters must be cut off before the call, and a longer path such as
// "/ai_dialog/5" counts as shown.
bool AiButton::isShownAt(const QString &locationWithoutParams)
{
    return locationWithoutParams != QLatin1String("/ai") &&
        locationWithoutParams != QLatin1String("/ai_dialog") &&
        locationWithoutParams != QLatin1String("/ai_dialog_history");
}

void AiButton::tap()
{
    // The QPointer turns null once the bloc is destroyed, so a late tap ends here. A tap while
    // "/ai" is open must not push it again.
    if (!m_navigation || m_navigation->state().location == QLatin1String("/ai"))
        return;
    auto opened = BuildContextExt::goBranchAndPush(m_navigation.data(), QStringLiteral("/ai"));
    Q_UNUSED(opened);
}

void AiButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_title->setText(translate(QStringLiteral("ai.title")));
    QWidget::changeEvent(event);
}

void AiButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(0xFFCFE2FF));
    gradient.setColorAt(1, QColor::fromRgba(0xFF8DBAFF));
    // With a height of 36, two corners of radius 16 leave 4 pixels of straight edge on each side.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, gradient);
}
