/*
 * Builds the inspector content once, in the constructor, and paints a rounded panel behind it.
 * Once shown, the panel watches its top-level window and resets its own fixed width whenever that
 * window is resized.
 */
#include "core/presentation/desktop/d_inspector_bar.h"

#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int minimumContentWidth = 300;
constexpr int margin = 8;

} // namespace

DInspectorBar::DInspectorBar(DInspectorBarType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("DInspectorBar"));
    setContentsMargins(0, margin, margin, margin);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const auto builder = WidgetEnvironment::of(this).inspectorContent) {
        m_content = builder(type, this);
        if (m_content)
            layout->addWidget(m_content);
    }
    setFixedWidth(widthFor(0));
}

int DInspectorBar::widthFor(int windowWidth)
{
    // A window 1600 wide gives 400 + 8 = 408; one 1000 wide gives 300 + 8 = 308, as a quarter
    // would be only 250.
    return std::max(minimumContentWidth, windowWidth / 4) + margin;
}

void DInspectorBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(contentsRect()), 28, 28);
    painter.fillPath(path, DesktopStyle::panelBackground(this));
}

void DInspectorBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // The window is compared on each show because the panel may have been moved to another one;
    // the old window's filter is then removed.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top && top != this)
            top->installEventFilter(this);
    }
    followWindowWidth();
}

bool DInspectorBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        followWindowWidth();
    return QWidget::eventFilter(watched, event);
}

void DInspectorBar::followWindowWidth()
{
    QWidget *top = window();
    // When the panel is itself the window, its own width must not feed back into the calculation,
    // so 0 gives the minimum.
    setFixedWidth(widthFor(top && top != this ? top->width() : 0));
}
