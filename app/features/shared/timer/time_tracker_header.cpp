/*
 * Lays out the time card and keeps its labels and button in step with the bloc's state. Data flows
 * one way: a click adds a start or stop event to the bloc, the bloc publishes a new state, and
 * render() redraws everything from it. The click itself changes no label. Without a bloc the
 * layout is built, but the figures stay empty and the button does nothing.
 */
#include "features/shared/timer/time_tracker_header.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/rounded_button.h"
#include "features/shared/timer/time_tracker_section_bloc.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor stopColor(0xFF, 0x66, 0x66);
const QColor startColor(0xC2, 0xF3, 0x00);

QString labelled(const QString &key, const QString &value)
{
    // The value is escaped because the labels show rich text: "a<b" must not open a tag. The
    // translation is inserted as it is, so markup in it takes effect.
    return translate(key) + QStringLiteral(" <b>") + value.toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

TimeTrackerHeader::TimeTrackerHeader(TimeTrackerSectionBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_title(new QLabel(translate(QStringLiteral("time_tracker_title")), this))
    , m_today(new QLabel(this))
    , m_button(new RoundedButton(QString(), QSize(100, 36), {}, this))
    , m_session(new QLabel(this))
    , m_allTime(new QLabel(this))
{
    setObjectName(QStringLiteral("TimeTrackerHeader"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    m_title->setFont(titleFont);
    QFont todayFont = m_today->font();
    todayFont.setBold(true);
    todayFont.setPixelSize(28);
    m_today->setFont(todayFont);
    for (QLabel *label : { m_session, m_allTime }) {
        QFont font = label->font();
        font.setPixelSize(16);
        label->setFont(font);
        label->setTextFormat(Qt::RichText);
    }
    m_button->setCornerRadius(24);
    // The state is read at the moment of the click, so one action serves both start and stop. The
    // guarded pointer turns null when the bloc is destroyed before the header.
    m_button->setAction([this] {
        if (!m_bloc)
            return;
        if (m_bloc->state().isActive)
            m_bloc->add(TTStoppedEvent {});
        else
            m_bloc->add(TTStartedEvent {});
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(m_title);
    auto *firstRow = new QHBoxLayout;
    // The total takes all spare width, which holds the button at the right edge.
    firstRow->addWidget(m_today, 1);
    firstRow->addWidget(m_button, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(firstRow);
    column->addWidget(m_session);
    column->addWidget(m_allTime);

    if (m_bloc) {
        // Draws the present state at once; the listener below then handles the later ones.
        render(m_bloc->state());
        m_bloc->listen(this, [this](const TimeTrackerSectionState &state) { render(state); });
    }
}

QString TimeTrackerHeader::todayText() const
{
    return m_today->text();
}

QString TimeTrackerHeader::sessionText() const
{
    // isHidden() tells whether render() hid the label itself; isVisible() would also be false
    // while the surrounding window is not shown yet.
    return m_session->isHidden() ? QString() : m_session->text();
}

QString TimeTrackerHeader::allTimeText() const
{
    return m_allTime->text();
}

// Sets every changing part anew from the state, so nothing of an earlier state is left over.
void TimeTrackerHeader::render(const TimeTrackerSectionState &state)
{
    m_today->setText(state.todayTimingTitle);
    m_button->setTitle(translate(state.isActive ? QStringLiteral("stop_button_title")
                                                : QStringLiteral("start_button_title")));
    m_button->setBackgroundColor(state.isActive ? stopColor : startColor);
    // Stays empty when a session has just started and today's total is still zero, or when the
    // card is inactive without a last session. An empty line is hidden, so it takes no room in the
    // layout.
    QString session;
    if (state.isActive && state.hasTimingsToday)
        session = labelled(QStringLiteral("time_tracker_this_session"), state.activeTimingTitle);
    else if (!state.isActive && state.lastSessionTitle)
        session = labelled(QStringLiteral("time_tracker_last_session"), *state.lastSessionTitle);
    m_session->setText(session);
    m_session->setVisible(!session.isEmpty());
    m_allTime->setText(labelled(QStringLiteral("time_tracker_all_time"), state.allTimeTimingTitle));
}
