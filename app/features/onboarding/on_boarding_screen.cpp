/*
 * Runs the onboarding pager. m_offset is the scroll position in page widths and m_current the page
 * it rests on or is heading for; buttons, dots, keys and drags all end in animateToPage, which
 * sets m_current at once and lets the animation bring m_offset after it. layoutPages turns the
 * offset into page positions. The last page's button starts a detached coroutine that works on
 * copies, so it can finish after the screen is gone.
 */
#include "features/onboarding/on_boarding_screen.h"

#include "core/presentation/app/app_error_zone.h"
#include "features/onboarding/intro_pages.h"
#include "features/onboarding/onboarding_style.h"
#include "features/onboarding/page_button.h"
#include "features/onboarding/page_dots.h"
#include "features/onboarding/poll_bloc.h"
#include "features/onboarding/poll_page.h"
#include "features/onboarding/poll_switch.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

constexpr int dragThreshold = 8;

// The end of the onboarding, which outlives the screen it leaves: the usage event and the
// announcement times are started, the flag is stored before the application-wide state re-reads
// it, then the daily plan replaces the onboarding.
QCoro::Task<> finishOnboarding(OnboardingDependencies services, QList<int> chosenOptions)
{
    // Every service may be left unset, and calling an empty std::function would throw, hence the
    // check before each call.
    if (services.sendCompletionEvent)
        services.sendCompletionEvent(chosenOptions);
    // Started without waiting, so a slow write does not hold up the change to the daily plan.
    if (services.recordAnnouncementTimes)
        AppErrorZone::runDetached(services.recordAnnouncementTimes());
    if (services.storeOnboardingDone) {
        try {
            co_await services.storeOnboardingDone();
        } catch (const std::exception &error) {
            // The daily plan opens all the same; the next start shows the onboarding again.
            qWarning("The end of the onboarding could not be stored: %s", error.what());
        }
    }
    if (services.notifySettingsChanged)
        services.notifySettingsChanged();
    if (services.goLocation)
        services.goLocation(QStringLiteral("/daily_plan"));
}

} // namespace

OnBoardingScreen::OnBoardingScreen(OnboardingDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_pollBloc(new PollBloc(this))
    , m_viewport(new QWidget(this))
    , m_dots(new PageDots(pageCount, this))
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("OnBoardingScreen"));
    setFocusPolicy(Qt::StrongFocus);
    const auto next = [this] { nextPage(); };
    // The order here is the page index, and the number of pages must equal pageCount, which the
    // dots and the limits in animateToPage use.
    m_pages = { new PollPage(m_pollBloc, next, m_viewport), new SystemPrinciplePage(next, m_viewport),
                new OrganizeAnythingPage(next, m_viewport), new TimeTrackerPage(next, m_viewport),
                new AiPage([this] { onIntroEnd(); }, m_viewport) };

    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toReal()); });
    // finished comes only when a slide reaches its end, not on stop(), so an interrupted slide
    // does not move the focus.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { focusPage(); });
    connect(m_dots, &PageDots::dotClicked, this, &OnBoardingScreen::animateToPage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_viewport, 1);
    layout->addWidget(m_dots);
    settle(0);
}

OnBoardingScreen::~OnBoardingScreen()
{
    m_pollBloc->close();
}

void OnBoardingScreen::animateToPage(int index)
{
    index = std::clamp(index, 0, pageCount - 1);
    // Settling before the slide means a second request counts from the target: two quick presses
    // of Right on page 0 lead to page 2.
    settle(index);
    m_slide->stop();
    // Starting from the present offset lets a slide that was interrupted or dragged go on without
    // a jump.
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(qreal(index));
    // qFuzzyCompare is unreliable against zero, so both sides are raised by 1. With no distance to
    // cover, the slide is skipped and the focus set directly.
    if (qFuzzyCompare(m_offset + 1, qreal(index) + 1)) {
        focusPage();
        return;
    }
    m_slide->start();
}

void OnBoardingScreen::handleBack()
{
    if (m_current > 0)
        previousPage();
}

void OnBoardingScreen::settle(int index)
{
    m_current = index;
    m_dots->setCurrent(index);
    // Only the current page takes part in the focus chain.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setEnabled(i == index);
}

void OnBoardingScreen::focusPage()
{
    // A hidden screen leaves the focus alone; showEvent asks again.
    if (!isVisible())
        return;
    QWidget *page = m_pages[m_current];
    // first() requires the poll to have at least one switch.
    if (auto *poll = qobject_cast<PollPage *>(page))
        poll->switches().first()->setFocus(Qt::OtherFocusReason);
    else if (auto *intro = qobject_cast<IntroPage *>(page))
        intro->button()->setFocus(Qt::OtherFocusReason);
}

void OnBoardingScreen::setOffset(qreal offset)
{
    m_offset = offset;
    layoutPages();
}

void OnBoardingScreen::layoutPages()
{
    const int width = m_viewport->width();
    for (int i = 0; i < m_pages.size(); ++i) {
        // With a width of 800 and an offset of 1.25, page 1 sits at -200 and page 2 at 600, while
        // pages 0 and 3 fall outside and are hidden.
        const int left = qRound((i - m_offset) * width);
        m_pages[i]->setGeometry(left, 0, width, m_viewport->height());
        m_pages[i]->setVisible(left > -width && left < width);
    }
}

void OnBoardingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void OnBoardingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutPages();
    focusPage();
}

void OnBoardingScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(OnboardingStyle::background));
}

void OnBoardingScreen::keyPressEvent(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        alt ? handleBack() : previousPage();
        return;
    case Qt::Key_Right:
        // Alt+Right is consumed without turning the page.
        if (!alt)
            nextPage();
        return;
    case Qt::Key_Back:
        handleBack();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void OnBoardingScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        handleBack();
        return;
    }
    if (event->button() == Qt::ForwardButton) {
        nextPage();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Pressing catches a running slide where it is, and the drag starts from that offset.
    m_slide->stop();
    m_dragStart = event->globalPosition();
    m_dragOffset = m_offset;
    m_dragging = false;
}

void OnBoardingScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStart || m_viewport->width() == 0)
        return;
    const qreal dx = event->globalPosition().x() - m_dragStart->x();
    // Once the threshold is passed the drag stays active, even when the pointer returns close to
    // the start.
    if (!m_dragging && std::abs(dx) < dragThreshold)
        return;
    m_dragging = true;
    // Moving left raises the offset: 400 pixels left in a viewport of 800, starting from 1, gives
    // 1.5. The clamp stops at the first and last page.
    const qreal offset = m_dragOffset - dx / m_viewport->width();
    setOffset(std::clamp(offset, 0.0, qreal(pageCount - 1)));
}

void OnBoardingScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStart)
        return;
    m_dragStart.reset();
    if (!m_dragging) {
        // A plain click resumes the slide that the press may have stopped.
        animateToPage(m_current);
        return;
    }
    m_dragging = false;
    // A drag past a fifth of the width turns the page; a shorter one springs back.
    const qreal moved = m_offset - m_current;
    // Rounding the offset, not stepping from m_current, also suits a slide caught midway. From
    // page 1, 1.3 leads to 2 and 0.7 to 0; caught at 0.5 on the way to page 2, it goes back to 0.
    int target = m_current;
    if (moved > 0.2)
        target = int(std::ceil(m_offset));
    else if (moved < -0.2)
        target = int(std::floor(m_offset));
    Q_UNUSED(event);
    animateToPage(target);
}

void OnBoardingScreen::onIntroEnd()
{
    // The ending runs on after this call returns, so the flag keeps a second press from sending
    // the event and storing again.
    if (m_ended)
        return;
    m_ended = true;
    AppErrorZone::runDetached(finishOnboarding(m_services, m_pollBloc->state().selectedOptions));
}
