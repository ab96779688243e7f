/*
 * Draws the panel's face and keeps it in step with the bloc's state. Each state goes to render(),
 * which updates the clock and, when the title or type has changed, the texts and the layout. All
 * geometry comes from place(), which looks only at the current size, type and title, so the face
 * adapts at every step of a fold animation. The buttons send events to the bloc, completion only
 * after a confirmation, while the fold button calls back to its owner.
 */
#include "features/timer/active_timing/timer_widget.h"

#include "core/common/localization/localization.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/glyph_button.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

constexpr char16_t stopGlyph = 0xE8A1;
constexpr char16_t completeGlyph = 0xE89E;
constexpr char16_t folderGlyph = 0xE80E;

QColor panelColor(bool dark)
{
    // The panel contrasts with the theme: light blue under black text when dark, dark blue under
    // near-white text when light.
    return dark ? QColor(0xFF66A1FF) : QColor(0xFF0F1440);
}

QColor textColor(bool dark)
{
    return dark ? QColor(Qt::black) : QColor(0xFFF5F5F5);
}

QFont titleFont()
{
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// while the dialog is open.
QCoro::Task<> confirmCompletion(QPointer<QWidget> context, std::function<void()> confirmed)
{
    co_await showConfirmationDialog(
        context, translate(QStringLiteral("complete_task_and_stop_timer_question")), std::move(confirmed),
        translate(QStringLiteral("complete_task")), std::nullopt, translate(QStringLiteral("cancel_title")));
}

} // namespace

TimerWidget::TimerWidget(ActiveTimingBloc *bloc, std::function<void()> onModeChange, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_clock(new QLabel(this))
    , m_completeSpace(new QWidget(this))
    , m_mode(new QToolButton(this))
{
    setObjectName(QStringLiteral("TimerWidget"));
    m_title->setFont(titleFont());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setObjectName(QStringLiteral("title"));
    QFont clockFont;
    clockFont.setPixelSize(32);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setObjectName(QStringLiteral("clock"));
    QPointer<TimerWidget> self(this);
    m_complete = new GlyphButton(
        completeGlyph, 32, translate(QStringLiteral("complete_task")),
        [self] {
            if (self)
                self->requestCompletion();
        },
        this);
    m_complete->setObjectName(QStringLiteral("completeButton"));
    m_stop = new GlyphButton(
        stopGlyph, 32, translate(QStringLiteral("stop_button_title")),
        [self] {
            if (self && self->m_bloc)
                self->m_bloc->add(ATBStoppedEvent {});
        },
        this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_mode->setObjectName(QStringLiteral("modeButton"));
    m_mode->setAutoRaise(true);
    m_mode->setCursor(Qt::PointingHandCursor);
    // The callback colours both glyph buttons, so they have to be created before it is registered.
    ThemeHolder::follow(this, [this] {
        const QColor text = textColor(ThemeHolder::of(this).isDark());
        // The style sheet reads this as #AARRGGBB; black becomes #ff000000.
        const QString color = text.name(QColor::HexArgb);
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(color));
        m_complete->setGlyphColor(text);
        m_stop->setGlyphColor(text);
        m_mode->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; border: none; font-size: 20px; }").arg(color));
    });
    connect(m_mode, &QToolButton::clicked, this, [onModeChange = std::move(onModeChange)] {
        if (onModeChange)
            onModeChange();
    });
    if (m_bloc) {
        m_bloc->listen(this, [this](const ActiveTimingState &state) { render(state); });
        // Shows the current state at once instead of waiting for the next change.
        render(m_bloc->state());
    }
}

int TimerWidget::titleLines(const QString &title)
{
    // Wraps the title with the same font the label uses. The panel takes its height from this
    // count and place() the title row, so both must keep using it.
    QTextLayout layout(title, titleFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(titleWidth);
        ++lines;
    }
    layout.endLayout();
    // An empty title still takes one line, and a title that wraps to five counts as three.
    return qBound(1, lines, maxTitleLines);
}

bool TimerWidget::isTitleShown() const
{
    return !m_title->isHidden();
}

QWidget *TimerWidget::completeButton() const
{
    return m_complete;
}

QWidget *TimerWidget::stopButton() const
{
    return m_stop;
}

QString TimerWidget::clockText() const
{
    return m_clock->text();
}

QString TimerWidget::titleText() const
{
    return m_title->text();
}

void TimerWidget::requestCompletion()
{
    // The callback holds the bloc, not this widget, so a confirmation still works if the face has
    // gone in the meantime.
    QPointer<ActiveTimingBloc> bloc = m_bloc;
    auto pending = confirmCompletion(this, [bloc] {
        if (bloc)
            bloc->add(ATBCompletionRequestedEvent {});
    });
    Q_UNUSED(pending);
}

void TimerWidget::render(const ActiveTimingState &state)
{
    m_clock->setText(state.clockfaceTitle);
    // The tooltip keeps the full title, since the label's text may be cut. It serves here to
    // detect a change and in place() to count lines, so it must always hold the uncut title.
    if (m_title->toolTip() != state.title || m_type != state.objectType) {
        m_type = state.objectType;
        m_title->setToolTip(state.title);
        const int lines = titleLines(state.title);
        // The text is cut to the combined width of its lines: two lines allow 696 pixels.
        m_title->setText(
            QFontMetrics(titleFont()).elidedText(state.title, Qt::ElideRight, titleWidth * lines));
        switch (m_type) {
        case QVObjectType::project:
            m_icon->setText(QStringLiteral("◆"));
            break;
        case QVObjectType::folder:
            m_icon->setFont(IconHelper::iconFont(20));
            m_icon->setText(QString(QChar(folderGlyph)));
            break;
        case QVObjectType::context:
            m_icon->setText(QStringLiteral("@"));
            break;
        default:
            m_icon->clear();
        }
        // Comes last because it reads the type and the tooltip set above.
        place();
    }
}

void TimerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TimerWidget::place()
{
    const int w = width();
    const int h = height();
    // Heights between the folded and unfolded forms occur during the animation: as the panel
    // grows, the buttons appear at 74 pixels and the title at 90.
    const bool full = h >= fullHeight;
    const bool titled = h >= titleHeight;
    const int bottom = full ? 14 : 20;
    const bool withIcon = m_type != QVObjectType::task;
    QRect inner(14, 14, w - 28, h - 14 - bottom);
    m_title->setVisible(titled);
    m_icon->setVisible(titled && withIcon);
    int top = inner.top();
    if (titled) {
        const int lines = titleLines(m_title->toolTip());
        const int titleH = 20 * lines;
        int left = inner.left();
        int right = inner.right();
        if (withIcon) {
            m_icon->setGeometry(left, top, 20, 20);
            // The icon takes 20 pixels and a gap of 16. The same 36 come off the right, so the
            // title stays centred in the panel.
            left += 36;
            right -= 36;
        }
        m_title->setGeometry(left, top, right - left, titleH);
        top += titleH + 8;
    }
    // For a panel of 400 by 105 with a one-line title, the controls start at y 42 and are 48 high.
    const QRect controls(inner.left(), top, inner.width(), qMax(0, inner.bottom() - top));
    // Folders and contexts can only be stopped, not completed.
    const bool completable = m_type == QVObjectType::task || m_type == QVObjectType::project;
    m_complete->setVisible(full && completable);
    m_completeSpace->setVisible(false);
    m_stop->setVisible(full);
    int clockLeft = controls.left();
    int clockRight = controls.right();
    if (full) {
        m_complete->setGeometry(controls.left(), controls.center().y() - 20, 40, 40);
        m_stop->setGeometry(controls.right() - 40, controls.center().y() - 20, 40, 40);
        // Both sides are inset even when the complete button is hidden, which keeps the clock
        // centred.
        clockLeft += 44;
        clockRight -= 44;
    }
    // The clock shrinks to fit, down to 12 pixels.
    QFont clockFont = m_clock->font();
    // Starts from the full size on every pass, so a clock shrunk in the folded form grows back
    // when unfolded.
    int size = 32;
    clockFont.setPixelSize(size);
    while (size > 12 && QFontMetrics(clockFont).horizontalAdvance(m_clock->text()) > clockRight - clockLeft) {
        clockFont.setPixelSize(--size);
    }
    m_clock->setFont(clockFont);
    m_clock->setGeometry(clockLeft, controls.top(), clockRight - clockLeft, controls.height());
    if (full) {
        m_mode->setText(QStringLiteral("⌄"));
        m_mode->setToolTip(QString());
        m_mode->setGeometry(w - 4 - 30, 4, 30, 30);
    } else {
        m_mode->setText(QStringLiteral("⌃"));
        // In the folded form of 120 by 60 this puts the button at 47, 34, where it overlaps the
        // lower edge of the clock.
        m_mode->setGeometry((w - 26) / 2, h - 26, 26, 26);
    }
    // Keeps the button above the labels it overlaps, so that it receives the clicks.
    m_mode->raise();
}

void TimerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 18, 18);
    painter.fillPath(path, panelColor(ThemeHolder::of(this).isDark()));
}
