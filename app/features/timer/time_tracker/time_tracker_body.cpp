/*
 * Shows the tracker as a title, a summary card between two arrows and a list of rows with duration
 * boxes. Arrows, keys, wheel and calendar all lead to goToPage, which sets m_page at once and
 * queues a load in the bloc; the state that comes back goes through render. m_page is the page
 * wanted and the state's currentPage the page loaded, and render compares them to choose what to
 * show meanwhile. Rows are built again only when their content changes, while a tick just rewrites
 * the text of the boxes kept in m_boxes.
 */
#include "features/timer/time_tracker/time_tracker_body.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/rounded_button.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/method_links.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/timer/timeline/timeline_screen.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

const QColor trackerAccent(0xFF66A1FF);

// A coroutine whose arguments are taken by value, since they must last until the dialog ends, long
// after openCalendar has returned. The body is a QPointer because it may be destroyed while the
// dialog is open.
QCoro::Task<> showCalendar(QPointer<TimeTrackerBody> body, std::shared_ptr<DateTimePickers> pickers,
                           QDateTime date, TimeTrackerViewType type)
{
    DateTimeDialogOptions options;
    // The picker selects the same kind of period as the tracker shows, with day as the fallback.
    options.selectionType = type == TimeTrackerViewType::week ? DateTimeSelectionType::week
        : type == TimeTrackerViewType::month                  ? DateTimeSelectionType::month
                                                              : DateTimeSelectionType::day;
    options.showTimeSelector = false;
    options.showNoDateButton = false;
    options.showQuickDateButtons = false;
    options.showIndicators = false;
    // Days after today cannot be picked, as no page lies beyond the current one. The clock is
    // asked on each call, so the limit moves on if midnight passes.
    options.enabledDayPredicate = [](const QDateTime &day) { return day.date() <= Clock::today(); };
    co_await pickers->showDateTimeDialog(
        body, date,
        [body](std::optional<QDateTime> picked) {
            // No date picked means the page stays as it is.
            if (body && picked)
                body->pickDay(picked->date());
            return true;
        },
        options);
}

const char *summaryKey(TimeTrackerViewType type)
{
    switch (type) {
    case TimeTrackerViewType::week:
        return "time_tracked_for_week";
    case TimeTrackerViewType::month:
        return "time_tracked_for_month";
    // Leaves the switch for the shared return below, which also gives a value for a type outside
    // the listed ones.
    case TimeTrackerViewType::day:
        break;
    }
    return "time_tracked_for_day";
}

// Builds the list item whose class matches the object's type; buildRow later finds the kind again
// by casting. Durations are not copied, because the box takes them from m_rows.
ListItemRef rowOf(const TTListObjectData &data)
{
    switch (data.objectType) {
    case QVObjectType::task: {
        auto row = std::make_shared<TaskItemInfo>();
        row->uuid = data.uuid;
        row->title = data.title;
        row->completed = data.completed;
        row->isSkipped = data.skipped;
        return row;
    }
    case QVObjectType::project: {
        auto row = std::make_shared<ProjectItemInfo>();
        row->uuid = data.uuid;
        row->title = data.title;
        row->completed = data.completed;
        // A project without an icon gets id 0.
        row->iconId = static_cast<int>(data.iconId.value_or(0));
        return row;
    }
    case QVObjectType::folder: {
        auto row = std::make_shared<FolderItemInfo>();
        row->uuid = data.uuid;
        row->title = data.title;
        return row;
    }
    // Contexts land here, together with any type that has no case above.
    default: {
        auto row = std::make_shared<ContextItemInfo>();
        row->uuid = data.uuid;
        row->title = data.title;
        return row;
    }
    }
}

} // namespace

TimeTrackerBody::TimeTrackerBody(TimeTrackerBloc *bloc, TimerNavigation navigation,
                                 ActiveTimingBloc *activeTiming, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_navigation(std::move(navigation))
    , m_activeTiming(activeTiming)
{
    setObjectName(QStringLiteral("TimeTrackerBody"));
    // The widget must be able to take focus, or keyPressEvent would not receive the arrow and Home
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);

    // The page header.
    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("periodTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    auto *calendar = new QPushButton(header);
    calendar->setIcon(QIcon(DesktopIcons::pixmap(DesktopIcons::calendarMonth, QColor(0xFF66A1FF), 24, 2.0)));
    calendar->setIconSize(QSize(24, 24));
    calendar->setObjectName(QStringLiteral("calendarButton"));
    calendar->setToolTip(translate(QStringLiteral("time_tracker_title")));
    calendar->setAccessibleName(calendar->toolTip());
    calendar->setFlat(true);
    connect(calendar, &QPushButton::clicked, this, &TimeTrackerBody::openCalendar);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(calendar);
    column->addWidget(header);

    // The summary pager: the card between the page arrows.
    auto *pager = new QWidget(this);
    pager->setFixedHeight(190);
    auto *pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setContentsMargins(8, 0, 8, 0);
    m_previous = new QPushButton(QStringLiteral("‹"), pager);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next = new QPushButton(QStringLiteral("›"), pager);
    m_next->setObjectName(QStringLiteral("nextPage"));
    for (QPushButton *arrow : { m_previous, m_next }) {
        arrow->setFlat(true);
        arrow->setFixedWidth(32);
        QFont font = arrow->font();
        font.setPixelSize(28);
        arrow->setFont(font);
    }
    // The page is read when the arrow is clicked, not when it is connected. goToPage limits the
    // result, so a step past either end does nothing.
    connect(m_previous, &QPushButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goToPage(m_page + 1); });
    m_card = new QWidget(pager);
    m_card->setObjectName(QStringLiteral("summaryCard"));
    // Lets a plain QWidget paint the background given in its style sheet.
    m_card->setAttribute(Qt::WA_StyledBackground);
    // The background is tied to the card's object name so that the child widgets do not take it
    // too; the label rule is meant for the children.
    m_card->setStyleSheet(
        QStringLiteral("#summaryCard { background: %1; border-radius: 16px; } QLabel { color: white; }")
            .arg(trackerAccent.name()));
    // Wheel turns over the card change the page in eventFilter.
    m_card->installEventFilter(this);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    m_summaryTitle = new QLabel(m_card);
    m_summaryTitle->setAlignment(Qt::AlignCenter);
    m_summary = new QLabel(m_card);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setAlignment(Qt::AlignCenter);
    QFont big = m_summary->font();
    big.setPixelSize(48);
    big.setBold(true);
    m_summary->setFont(big);
    auto *timeline =
        new QPushButton(QStringLiteral("≡  ") + translate(QStringLiteral("view_timeline")), m_card);
    timeline->setObjectName(QStringLiteral("timelineButton"));
    timeline->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgba(255,255,255,40);"
                                           " border-radius: 10px; padding: 6px 16px; }"));
    connect(timeline, &QPushButton::clicked, this, &TimeTrackerBody::openTimeline);
    cardLayout->addWidget(m_summaryTitle);
    cardLayout->addWidget(m_summary, 1);
    cardLayout->addWidget(timeline, 0, Qt::AlignHCenter);
    pagerLayout->addWidget(m_previous);
    pagerLayout->addWidget(m_card, 1);
    pagerLayout->addWidget(m_next);
    column->addWidget(pager);

    m_list = new QVListView(this);
    m_list->setReorderable(false);
    m_list->setPadding(QMargins(8, 0, 8, 32));
    // The list calls this when it has no items, so the placeholder is built on demand and
    // m_placeholderText may be unset until then.
    m_list->setEmptyViewBuilder([this] { return buildPlaceholder(); });
    // The placeholder's text has a fixed width, so the list's resizes have to be watched to keep
    // it in proportion.
    m_list->installEventFilter(this);
    // Only the index is used: buildRow looks up both the list item and the matching entry of
    // m_rows by it.
    m_list->setItemBuilder([this](const ListItemRef &, int index) { return buildRow(index); });
    column->addWidget(m_list, 1);
    m_list->setList({}, {});

    if (m_bloc) {
        // Taken over before the first render; otherwise a bloc already on weeks would look like a
        // change of view and be handled as one.
        m_viewType = m_bloc->state().viewType;
        m_bloc->listen(this, [this](const TimeTrackerState &state) { render(state); });
        // Draws the state the bloc already holds, without waiting for its next change.
        render(m_bloc->state());
    }
}

void TimeTrackerBody::goToPage(int page)
{
    // Pages run from 0 to todayPage, the newest, so stepping forward from today stays on today and
    // then returns below.
    page = qBound(0, page, TimeTrackerPeriod::todayPage);
    if (!m_bloc || page == m_page)
        return;
    // Set before the event is queued, so that states emitted for the page left behind are
    // recognised as not belonging to this one.
    m_page = page;
    m_bloc->add(
        TrackerDateChangedEvent { TimeTrackerPeriod::dateOfPage(page, m_viewType, Clock::today()), page });
    // Moves the title and arrows at once, using the old state; the rows and total follow when the
    // load emits.
    render(m_bloc->state());
}

void TimeTrackerBody::pickDay(const QDate &day)
{
    // Converts the day into the page whose period contains it, which depends on the first weekday.
    // A day within the page already shown changes nothing.
    if (m_bloc)
        goToPage(TimeTrackerPeriod::pageOfDate(day, m_viewType, Clock::today(), m_bloc->firstWeekday()));
}

void TimeTrackerBody::openCalendar()
{
    // The pickers object and the function in it are both optional, and without either the button
    // does nothing.
    if (!m_bloc || !m_navigation.pickers || !m_navigation.pickers->showDateTimeDialog)
        return;
    auto pending = showCalendar(this, m_navigation.pickers, m_bloc->state().selectedDate, m_viewType);
    Q_UNUSED(pending);
}

void TimeTrackerBody::openTimeline()
{
    if (!m_bloc)
        return;
    const TimeTrackerState &state = m_bloc->state();
    // The range comes from the loaded state, not from m_page, so while a page is loading the
    // timeline opens on the period the bloc last emitted.
    const TimeTrackerPeriod::Period period =
        TimeTrackerPeriod::of(state.selectedDate.date(), state.viewType, m_bloc->firstWeekday());
    navigateToTimeline(this, m_bloc->services(), m_navigation, TimeTrackerPeriod::startOfDay(period.first),
                       TimeTrackerPeriod::endOfDay(period.last), state.viewType, m_activeTiming);
}

QLabel *TimeTrackerBody::durationBox(const QString &uuid) const
{
    // Gives null for a uuid that has no box.
    return m_boxes.value(uuid).data();
}

QString TimeTrackerBody::titleText() const
{
    return m_title->text();
}

QString TimeTrackerBody::summaryText() const
{
    return m_summary->text();
}

QString TimeTrackerBody::summaryTitle() const
{
    return m_summaryTitle->text();
}

void TimeTrackerBody::render(const TimeTrackerState &state)
{
    // Compared with the body's own copy, so the reset to the current period happens once per
    // change and not on each state that follows.
    if (state.viewType != m_viewType) {
        // A new period kind starts at the current period.
        m_viewType = state.viewType;
        if (m_page != TimeTrackerPeriod::todayPage) {
            m_page = TimeTrackerPeriod::todayPage;
            // Asks for today only when the state is on another page. The view type needs no
            // mention in the event, as the state already has the new one.
            if (state.currentPage != m_page)
                m_bloc->add(TrackerDateChangedEvent { Clock::today().startOfDay(), m_page });
        }
    }
    if (m_bloc)
        m_title->setText(
            TimeTrackerDateFormatter(*m_bloc->services().deviceSettings)
                .format(TimeTrackerPeriod::dateOfPage(m_page, m_viewType, Clock::today()), m_viewType));
    m_summaryTitle->setText(translate(QString::fromLatin1(summaryKey(m_viewType))));
    // Until the page's data arrive the card shows the total of the page shown before.
    m_summary->setText(state.currentPage == m_page ? state.totalDurationTitle
                                                   : state.previousTotalDurationTitle);
    // The arrows are disabled at the two ends that goToPage enforces.
    m_next->setEnabled(m_page < TimeTrackerPeriod::todayPage);
    m_previous->setEnabled(m_page > 0);

    // Takes the loaded rows if they belong to the wanted page, else the previous ones if those do.
    // Going from page 9 to 10 and back shows the rows of 9 at once; going on to 8 shows an empty
    // list until its data arrive.
    const QList<TTListObjectData> rows = state.currentPage == m_page ? state.listItems
        : state.previousPage == m_page                               ? state.previousListItems
                                                                     : QList<TTListObjectData>();
    // Durations are left out of the comparison on purpose: they change on each tick, and
    // rebuilding the rows every second would be wasteful. The order counts, because rows are
    // compared place by place.
    bool sameRows = rows.size() == m_rows.size();
    for (int i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows.at(i).uuid == m_rows.at(i).uuid && rows.at(i).title == m_rows.at(i).title &&
            rows.at(i).completed == m_rows.at(i).completed && rows.at(i).skipped == m_rows.at(i).skipped;
    // Must be replaced before the list is filled, since buildRow reads m_rows by index.
    m_rows = rows;
    if (!sameRows || m_list->items().size() != rows.size()) {
        // The old boxes go away with their rows, so their entries are dropped before the new rows
        // register theirs.
        m_boxes.clear();
        QList<ListItemRef> items;
        items.reserve(rows.size());
        for (const TTListObjectData &row : rows)
            items.append(rowOf(row));
        m_list->setList({}, items);
        return;
    }
    // Only the texts change (a tick, a reload with new totals): no row is built again.
    for (const TTListObjectData &row : rows)
        if (QLabel *box = m_boxes.value(row.uuid)) {
            const QString text = boxText(row);
            // Skips boxes whose text is unchanged, so a tick repaints only the rows that moved on.
            if (box->text() != text)
                box->setText(text);
        }
}

QString TimeTrackerBody::boxText(const TTListObjectData &row) const
{
    const TimeTrackerState &state = m_bloc->state();
    // While its page is loaded, the running object shows the ticking title in place of the row's
    // loaded text. On a page still loading, the state's active title belongs to other data and is
    // not used.
    if (state.currentPage == m_page && state.activeDurationTitle && state.activeTimingTaskUuid == row.uuid)
        return *state.activeDurationTitle;
    return row.durationTitle;
}

// Makes the box and registers it under the row's uuid, which is how render finds it again to
// change its text. The box sits in a holder with a stretch after it, so it keeps its fixed size at
// the left.
QWidget *TimeTrackerBody::durationBoxFor(const TTListObjectData &row)
{
    auto *box = new QLabel(boxText(row));
    box->setObjectName(QStringLiteral("durationBox"));
    box->setFixedSize(106, 30);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px;"
                                      " font-weight: 600; }")
                           .arg(trackerAccent.name()));
    m_boxes.insert(row.uuid, box);
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(box);
    layout->addStretch();
    return holder;
}

QWidget *TimeTrackerBody::buildRow(int index)
{
    // value gives an empty item for an index out of range. That case, and an index beyond m_rows,
    // yields a blank widget rather than a bad access.
    const ListItemRef item = m_list->items().value(index);
    if (!item || index >= m_rows.size())
        return new QWidget;
    // A copy, because the builder below may run after m_rows has been replaced.
    const TTListObjectData data = m_rows.at(index);
    ObjectRowOptions options;
    options.actionsEnabled = false;
    options.useSlidableActions = false;
    const auto box = [this, data] { return durationBoxFor(data); };
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        options.footerBuilder = box;
        if (m_navigation.showTaskCard) {
            // The tap handler can outlive this widget, so it checks the pointer before using the
            // navigation.
            QPointer<TimeTrackerBody> self(this);
            options.onTap = [self, uuid = task->uuid] {
                if (self)
                    self->m_navigation.showTaskCard(self, uuid, std::nullopt);
            };
        }
        return ListItemsFactory::task(task, options);
    }
    // Projects, folders and contexts open their object list. The function is copied into the
    // handler, which therefore does not depend on this widget.
    if (m_navigation.openObjectList)
        options.onTap = [open = m_navigation.openObjectList, type = data.objectType, uuid = data.uuid] {
            open(type, uuid);
        };
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        options.footerBuilder = box;
        return ListItemsFactory::project(project, options);
    }
    // Folders and contexts take the box as extra content, while tasks and projects take it as a
    // footer.
    options.extraContentBuilder = box;
    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item))
        return ListItemsFactory::folder(folder, options);
    // A static cast is enough here: rowOf makes four kinds of item and the other three have been
    // handled.
    return ListItemsFactory::context(std::static_pointer_cast<const ContextItemInfo>(item), false, options);
}

QWidget *TimeTrackerBody::buildPlaceholder()
{
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("placeholder"));
    auto *layout = new QVBoxLayout(placeholder);
    layout->addStretch();
    // The text takes 80 % of the list's width (it follows the list's resizes), centred, on as
    // many lines as it needs.
    auto *text = new QLabel(translate(QStringLiteral("track_time_text")), placeholder);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // Stored before the call below, which returns without effect while it is unset. That call
    // gives the first width, as the list may not be resized again after this.
    m_placeholderText = text;
    fitPlaceholderText();
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto *learnMore = new RoundedButton(translate(QStringLiteral("learn_more")), QSize(150, 38), [this] {
        if (m_navigation.openLink)
            m_navigation.openLink(this, MethodLinks::article(QStringLiteral("time-tracker")));
    });
    learnMore->setObjectName(QStringLiteral("learnMore"));
    layout->addWidget(learnMore, 0, Qt::AlignHCenter);
    layout->addStretch();
    return placeholder;
}

void TimeTrackerBody::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        goToPage(m_page - 1);
        // Returning here keeps the page keys from reaching the base class; other keys go on to it.
        return;
    case Qt::Key_Right:
        goToPage(m_page + 1);
        return;
    case Qt::Key_Home:
        goToPage(TimeTrackerPeriod::todayPage);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TimeTrackerBody::fitPlaceholderText()
{
    if (!m_placeholderText)
        return;
    // A list 400 pixels wide gives a text width of 320. The lower bound of 1 covers a list that
    // has no width yet.
    const int width = std::max(1, m_list->width() * 8 / 10);
    m_placeholderText->setFixedWidth(width);
}

bool TimeTrackerBody::eventFilter(QObject *watched, QEvent *event)
{
    // Only observed: the event goes on to the base filter, so the list still handles its own
    // resize.
    if (watched == m_list && event->type() == QEvent::Resize)
        fitPlaceholderText();
    if (watched == m_card && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        // Sideways movement takes precedence over vertical when an event has both.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        // Only the sign matters, so one wheel event moves one page however large its delta: 120
        // goes back a page, -120 goes forward.
        if (step != 0)
            goToPage(m_page + (step > 0 ? -1 : 1));
        // The event ends here even when it changed no page, so the card's wheel turns are not
        // passed on.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
