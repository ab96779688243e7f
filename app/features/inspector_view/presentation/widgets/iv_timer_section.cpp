/*
 * Builds a card that shows an object's tracked time and passes taps on to a state holder. The
 * constructor lays out the widgets, subscribes `render` to the holder, draws the current state and
 * then asks for data; from there on the time lines and the look of the timer button come from
 * `render` alone. Taps send start, stop or refresh events and change no label themselves, so what
 * is shown follows the holder's state.
 */
#include "features/inspector_view/presentation/widgets/iv_timer_section.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/timer/time_tracker_section_bloc.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr QRgb stopColor = 0xFFFF6666;
constexpr QRgb startColor = 0xFFC2F300;
constexpr char16_t viewGlyph = 0xE89F;

// "Caption: <b>value</b>", the value escaped.
QString captioned(const QString &key, const QString &value)
{
    return QStringLiteral("%1 <b>%2</b>").arg(translate(key).toHtmlEscaped(), value.toHtmlEscaped());
}

void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// Members are initialized in the order the class declares them, so `m_objectInfo` is filled before
// `m_bloc` reads it; the parameter itself is moved from by then. The widgets start without a
// parent and get one from the layouts.
IVTimerSection::IVTimerSection(QString title, ObjectInfo objectInfo, std::optional<QChar> icon,
                               std::optional<QString> subtitle, bool showTimerButton, bool showViewButton,
                               TimerDependencies services, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_objectInfo(std::move(objectInfo))
    , m_actions(std::move(actions))
    , m_bloc(new TimeTrackerSectionBloc(std::move(services), m_objectInfo.objectType, m_objectInfo.uuid))
    , m_header(new EditHeader(title, std::nullopt, QMargins(4, 0, 4, 8)))
    , m_today(new QLabel)
    , m_session(new QLabel)
    , m_allTime(new QLabel)
    , m_timerButton(new QPushButton)
    , m_viewButton(new QPushButton)
{
    setObjectName(QStringLiteral("IVTimerSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);

    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("timerBox"));
    box->setStyleSheet(QStringLiteral("#timerBox { border: 1px solid palette(mid); border-radius: 16px; }"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 12, 16, 12);
    inner->setSpacing(8);
    if (subtitle) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        if (icon)
            row->addWidget(new GlyphView(*icon, 16, palette().color(QPalette::WindowText)), 0,
                           Qt::AlignVCenter);
        auto *text = new QLabel(*subtitle);
        text->setObjectName(QStringLiteral("subtitle"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        inner->addLayout(row);
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("subtitleLine"));
        inner->addWidget(line);
    }

    auto *todayRow = new QHBoxLayout;
    m_today->setObjectName(QStringLiteral("today"));
    QFont todayFont = m_today->font();
    todayFont.setPixelSize(28);
    todayFont.setBold(true);
    m_today->setFont(todayFont);
    todayRow->addWidget(m_today, 1);
    m_timerButton->setObjectName(QStringLiteral("timerButton"));
    m_timerButton->setFixedSize(100, 36);
    m_timerButton->setCursor(Qt::PointingHandCursor);
    connect(m_timerButton, &QPushButton::clicked, this, [this] { tapTimerButton(); });
    todayRow->addWidget(m_timerButton);
    inner->addLayout(todayRow);

    m_session->setObjectName(QStringLiteral("session"));
    m_session->setTextFormat(Qt::RichText);
    inner->addWidget(m_session);
    m_allTime->setObjectName(QStringLiteral("allTime"));
    m_allTime->setTextFormat(Qt::RichText);
    inner->addWidget(m_allTime);

    m_viewButton->setObjectName(QStringLiteral("viewButton"));
    m_viewButton->setText(QString(QChar(viewGlyph)) + QStringLiteral("  ") +
                          translate(QStringLiteral("view_and_edit")));
    m_viewButton->setCursor(Qt::PointingHandCursor);
    m_viewButton->setStyleSheet(QStringLiteral(
        "#viewButton { border: 1px solid palette(mid); border-radius: 12px; padding: 6px 12px; }"));
    // The icon family comes second, so letters use the button's own font and the private-use code
    // point of `viewGlyph` falls back to the icon font.
    QFont viewFont = m_viewButton->font();
    viewFont.setFamilies({ viewFont.family(), IconHelper::fontFamily() });
    m_viewButton->setFont(viewFont);
    connect(m_viewButton, &QPushButton::clicked, this, [this] { tapViewButton(); });
    inner->addWidget(m_viewButton);
    column->addWidget(box);

    // Set only once the buttons have a parent: `setVisible(true)` on a parentless widget would
    // open it as a window of its own.
    m_timerButton->setVisible(showTimerButton);
    m_viewButton->setVisible(showViewButton);
    m_bloc->setParent(this);
    m_bloc->listen(this, [this](const TimeTrackerSectionState &state) { render(state); });
    // Drawn by hand so the card has its texts and a styled button before the request below is
    // answered.
    render(m_bloc->state());
    m_bloc->add(TTRequestDataEvent {});
}

// As a child, the holder would be deleted together with the section, even in the middle of a
// handler, so it is unparented first.
IVTimerSection::~IVTimerSection()
{
    // The holder finishes a running handler on its own and then goes.
    m_bloc->setParent(nullptr);
    m_bloc->close();
    m_bloc->dispose();
}

// Asks for the explicit hidden flag and not `isVisible`, which is also false while the pane around
// the card is not shown.
bool IVTimerSection::showsTimerButton() const
{
    return !m_timerButton->isHidden();
}

bool IVTimerSection::showsViewButton() const
{
    return !m_viewButton->isHidden();
}

QString IVTimerSection::title() const
{
    return m_header->caption();
}

QString IVTimerSection::todayText() const
{
    return m_today->text();
}

QString IVTimerSection::sessionText() const
{
    return m_session->isHidden() ? QString() : m_session->text();
}

QString IVTimerSection::allTimeText() const
{
    return m_allTime->text();
}

void IVTimerSection::reconfigure(const QString &title, bool showTimerButton, bool showViewButton)
{
    if (m_header->caption() != title)
        m_header->setCaption(title);
    m_timerButton->setVisible(showTimerButton);
    m_viewButton->setVisible(showViewButton);
}

void IVTimerSection::setInputEnabled(bool enabled)
{
    for (QPushButton *button : { m_timerButton, m_viewButton }) {
        // The buttons are not disabled, so they keep their normal look; the mouse passes through
        // them and Tab skips them. Direct calls of `tapTimerButton` and `tapViewButton` still
        // work.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
        button->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void IVTimerSection::render(const TimeTrackerSectionState &state)
{
    setTextIfChanged(m_today, state.todayTimingTitle);
    QString session;
    // An active timer without timings today leaves the session line empty, and so does an idle one
    // without a last session; the line is then hidden.
    if (state.isActive && state.hasTimingsToday)
        session = captioned(QStringLiteral("time_tracker_this_session"), state.activeTimingTitle);
    else if (!state.isActive && state.lastSessionTitle)
        session = captioned(QStringLiteral("time_tracker_last_session"), *state.lastSessionTitle);
    setTextIfChanged(m_session, session);
    m_session->setVisible(!session.isEmpty());
    setTextIfChanged(m_allTime, captioned(QStringLiteral("time_tracker_all_time"), state.allTimeTimingTitle));
    // `m_shownActive` starts empty, and an empty optional differs from both true and false, so the
    // first call always styles the button. Later calls touch it only when the state flips: a run
    // of active states sets the style sheet once.
    if (m_shownActive != state.isActive) {
        m_shownActive = state.isActive;
        m_timerButton->setText(translate(state.isActive ? QStringLiteral("stop_button_title")
                                                        : QStringLiteral("start_button_title")));
        const QColor fill = QColor::fromRgba(state.isActive ? stopColor : startColor);
        m_timerButton->setStyleSheet(
            QStringLiteral("#timerButton { background: %1; color: %2; border: none; border-radius: 18px; "
                           "font-weight: 600; }")
                .arg(fill.name(), state.isActive ? QStringLiteral("white") : QStringLiteral("black")));
    }
}

void IVTimerSection::tapTimerButton()
{
    // Asked at each tap, since the object may be cancelled after the card was built; an empty
    // callback counts as not cancelled. The error runs detached, so the tap does not wait for it.
    if (m_actions.isInspectedCancelled && m_actions.isInspectedCancelled()) {
        AppErrorZone::runDetached(showEditCancelledObjectError(this));
        return;
    }
    if (!m_bloc->state().isActive)
        m_bloc->add(TTStartedEvent {});
    else
        m_bloc->add(TTStoppedEvent {});
}

void IVTimerSection::tapViewButton()
{
    if (m_actions.isInspectedCancelled && m_actions.isInspectedCancelled()) {
        AppErrorZone::runDetached(showEditCancelledObjectError(this));
        return;
    }
    if (!m_actions.openTimings)
        return;
    // The timings page may close after this card is gone; the guarded pointer is then null and the
    // callback does nothing. Otherwise the card asks for fresh data, as its totals may be out of
    // date.
    QPointer<IVTimerSection> self(this);
    m_actions.openTimings(this, m_objectInfo, m_bloc->state().isActive, [self] {
        if (self)
            self->m_bloc->add(TTRequestDataEvent {});
    });
}
