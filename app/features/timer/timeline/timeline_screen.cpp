/*
 * Draws one period's timings as a page that keeps no rows of its own: the bloc's state is the
 * single source for the labels, the day headers and the rows. Requests and deletions go to the
 * bloc as events, and the resulting states come back through the render step, which replaces the
 * list only when its sections or items changed and otherwise touches just the texts. The header
 * and row builders look their data up by position in the current state when the list calls them.
 * Taps and dialogs can finish after the page is gone, so their callbacks hold guarded pointers.
 * The listener is attached before the first load is requested.
 */
#include "features/timer/timeline/timeline_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/list_items_factory.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/timer_page_stack.h"
#include "features/shared/timer/timing_slidable_item.h"
#include "features/shared/timer/timing_strip.h"
#include "features/shared/timer/timings_edit_screen.h"
#include "features/timer/timeline/timeline_bloc.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QColor timelineAccent(0xFF66A1FF);

// The parameters are taken by value because the coroutine's frame has to keep them while the
// dialog is open, long after the caller has returned.
QCoro::Task<> confirmDelete(QPointer<QWidget> context, std::function<void()> confirmed)
{
    co_await showConfirmationDialog(context, translate(QStringLiteral("delete_timing_dialog_msg")),
                                    std::move(confirmed), translate(QStringLiteral("delete_timing_title")),
                                    std::nullopt, translate(QStringLiteral("cancel_title")));
}

QLabel *whiteBold(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

// The member order matters here: `m_services` and `m_periodStart` are copied from the parameters
// before the bloc's initialiser moves the same parameters away. Declaring `m_bloc` ahead of them
// would leave them copying from moved-from values.
TimelineScreen::TimelineScreen(TimerDependencies services, TimerNavigation navigation, QDateTime periodStart,
                               QDateTime periodEnd, TimeTrackerViewType type, ActiveTimingBloc *activeTiming,
                               QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_navigation(std::move(navigation))
    , m_periodStart(periodStart)
    , m_bloc(new TimelineBloc(std::move(services), std::move(periodStart), std::move(periodEnd), type))
{
    setObjectName(QStringLiteral("TimelineScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    auto *back = new QPushButton(QStringLiteral("‹"), bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setToolTip(translate(QStringLiteral("cancel_title")));
    // The stack is looked up on each click and not stored, since the page is pushed only after
    // this constructor has run.
    connect(back, &QPushButton::clicked, this, [this] {
        if (TimerPageStack *stack = TimerPageStack::of(this))
            stack->pop(this);
    });
    auto *title = new QLabel(translate(QStringLiteral("timeline_title")), bar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(back);
    barLayout->addWidget(title, 1);
    // Balances the back button with an equal gap on the right, so that the stretched title is
    // centred on the bar and not on what the button leaves over.
    barLayout->addSpacing(back->sizeHint().width());
    column->addWidget(bar);

    m_loading = new LoadingIndicator(timelineAccent, this);
    m_loading->setFixedSize(56, 56);
    // The indicator and the content share the column with the same stretch. `render` shows one of
    // them at a time, so the visible one gets all the height below the bar.
    column->addWidget(m_loading, 1, Qt::AlignCenter);

    m_content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *card = new QWidget(m_content);
    card->setObjectName(QStringLiteral("periodCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, which keeps the background and the rounded corners from being
    // applied to the labels inside it.
    card->setStyleSheet(
        QStringLiteral("#periodCard { background: %1; border-radius: 16px; }").arg(timelineAccent.name()));
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardLayout->setSpacing(16);
    m_title = whiteBold(card);
    m_title->setObjectName(QStringLiteral("dateTitle"));
    m_total = whiteBold(card);
    m_total->setObjectName(QStringLiteral("total"));
    cardLayout->addWidget(m_title, 1);
    cardLayout->addWidget(m_total);
    auto *cardFrame = new QWidget(m_content);
    auto *frameLayout = new QVBoxLayout(cardFrame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(card);
    contentLayout->addWidget(cardFrame);

    m_list = new QVListView(m_content);
    m_list->setReorderable(false);
    m_list->setPadding(QMargins(8, 0, 8, 96));
    // A period without timings shows a blank area under the card.
    m_list->setEmptyViewBuilder([] { return new QWidget; });
    // The builder ignores the plain section it is given and passes on the position, because the
    // day's title and total are read from the bloc's own section type.
    m_list->setSectionHeaderBuilder(
        [this](const ListSection &, int position) { return buildSectionHeader(position); });
    m_list->setItemBuilder([this](const ListItemRef &, int index) { return buildRow(index); });
    contentLayout->addWidget(m_list, 1);
    column->addWidget(m_content, 1);
    // Stays hidden until `render` gets a state that is no longer loading.
    m_content->hide();

    m_bloc->listen(this, [this](const TimelineState &state) { render(state); });
    if (activeTiming) {
        // A timing started or stopped anywhere (the floating panel) reloads the page.
        auto active = std::make_shared<bool>(activeTiming->state().isTimingActive);
        // Compares each state with the last known flag, so only a change between running and
        // stopped causes a load; states that merely advance the time do not. The flag sits behind
        // a shared pointer because the lambda's call operator is const and could not change a
        // plain captured bool.
        activeTiming->listen(this, [this, active](const ActiveTimingState &state) {
            if (state.isTimingActive != *active) {
                *active = state.isTimingActive;
                m_bloc->add(TLRequestDataEvent {});
            }
        });
    }
    m_bloc->add(TLRequestDataEvent {});
}

TimelineScreen::~TimelineScreen()
{
    // The bloc was created without a parent, so Qt's parent ownership does not release it and the
    // page has to do so here.
    m_bloc->dispose();
}

QString TimelineScreen::totalText() const
{
    return m_total->text();
}

// Tests the indicator's own hidden flag. `isVisible` would also be false whenever the page itself
// is not on screen.
bool TimelineScreen::isLoadingShown() const
{
    return !m_loading->isHidden();
}

void TimelineScreen::render(const TimelineState &state)
{
    m_loading->setVisible(state.isLoading);
    m_content->setVisible(!state.isLoading);
    // While loading, the labels and the list keep their previous contents behind the hidden
    // widget.
    if (state.isLoading)
        return;
    m_title->setText(state.dateTitle);
    m_total->setText(state.allTimeTimingTitle);
    // The list works with plain `ListSection` values, so the sections are converted before they
    // can be compared with the ones it holds.
    QList<ListSection> sections;
    sections.reserve(state.sections.size());
    for (const TimingListSection &section : state.sections)
        sections.append(section);
    if (sections != m_list->sections() || state.items != m_list->items()) {
        // Has to come before `setList`: if the list builds row 0 during that call, `buildRow`
        // stores the new strip here, and clearing afterwards would lose it.
        m_firstStrip.clear();
        m_list->setList(sections, state.items);
    }
    // The guarded pointer is null when row 0 is not built at the moment. Nothing is lost then,
    // because `buildRow` gives a new strip the current time itself.
    if (m_firstStrip)
        m_firstStrip->setLive(state.activeTimingTitle, state.isActive);
}

QWidget *TimelineScreen::buildSectionHeader(int position)
{
    const QList<TimingListSection> &sections = m_bloc->state().sections;
    // The position is checked against the state as it is now; one outside it gets an empty widget,
    // as the list still needs something to place.
    if (position < 0 || position >= sections.size())
        return new QWidget;
    const TimingListSection &section = sections.at(position);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dayHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, position == 0 ? 0 : 24, 8, 0);
    auto *icon = new QLabel(QStringLiteral("●"), header);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(timelineAccent.name()));
    auto *title = new QLabel(section.dateTitle, header);
    QFont font = title->font();
    font.setPixelSize(14);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(timelineAccent.name()));
    auto *pill = new QLabel(section.durationTitle, header);
    pill->setObjectName(QStringLiteral("dayTotal"));
    pill->setStyleSheet(
        QStringLiteral(
            "color: white; background: %1; border-radius: 12px; padding: 3px 10px; font-size: 14px;")
            .arg(timelineAccent.name()));
    layout->addWidget(icon);
    layout->addWidget(title, 1);
    pill->setFixedHeight(24);
    layout->addWidget(pill, 0, Qt::AlignVCenter);
    // The height includes the gap above the header, so it must match the top margin set earlier:
    // the first header is 50 high with no gap, each later one 50 + 24 = 74.
    header->setFixedHeight(50 + (position == 0 ? 0 : 24));
    return header;
}

// Builds the row of the timing's parent object with the timing's strip inside it, then wraps both
// in the item that offers deletion. The cast relies on the bloc putting only `TimingItemInfo` rows
// into `items`.
QWidget *TimelineScreen::buildRow(int index)
{
    const TimelineState &state = m_bloc->state();
    if (index < 0 || index >= state.items.size())
        return new QWidget;
    const auto row = std::static_pointer_cast<const TimingItemInfo>(state.items.at(index));
    auto *strip = new TimingStrip(TimingStrip::Form::timeline, row, index, [this, index] { edit(index); });
    strip->setLive(state.activeTimingTitle, state.isActive);
    // Remembers the strip that later ticks update; the other strips keep the time they were built
    // with.
    if (index == 0)
        m_firstStrip = strip;
    // Meant to be called once per row: the layout takes ownership of the one captured strip, so a
    // second call would pull it out of the first box.
    const auto stripBox = [strip] {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 0, 0, 4);
        layout->addWidget(strip);
        return box;
    };
    QWidget *content = nullptr;
    ObjectRowOptions options;
    options.actionsEnabled = false;
    options.useSlidableActions = false;
    // Project, folder and context rows keep this tap that does nothing; a task replaces it below.
    options.onTap = [] {};
    const ListItemRef &parent = row->parentItem;
    // A null parent fails each of these casts and so ends in the last branch.
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(parent)) {
        options.footerBuilder = stripBox;
        options.grayed = task->completed || task->isSkipped;
        QPointer<TimelineScreen> self(this);
        // Captures the uuid and a guarded pointer, so a tap outlasting the page does nothing. The
        // navigation callback is optional and is tested before the call.
        options.onTap = [self, uuid = task->uuid] {
            if (self && self->m_navigation.showTaskCard)
                self->m_navigation.showTaskCard(self, uuid, self->m_periodStart);
        };
        content = ListItemsFactory::task(task, options);
    } else if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(parent)) {
        options.footerBuilder = stripBox;
        content = ListItemsFactory::project(project, options);
    } else if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(parent)) {
        options.extraContentBuilder = stripBox;
        content = ListItemsFactory::folder(folder, options);
    } else if (auto context = std::dynamic_pointer_cast<const ContextItemInfo>(parent)) {
        options.extraContentBuilder = stripBox;
        content = ListItemsFactory::context(context, false, options);
    } else {
        // The object is not listed (archived, or not stored here): the strip alone.
        content = stripBox();
    }
    return new TimingSlidableItem([this, index] { requestDelete(index); }, content);
}

// Resolves the index at the moment of the tap and ignores one beyond the current items.
void TimelineScreen::edit(int index)
{
    const TimelineState &state = m_bloc->state();
    if (index < 0 || index >= state.items.size())
        return;
    const auto row = std::static_pointer_cast<const TimingItemInfo>(state.items.at(index));
    QPointer<TimelineScreen> self(this);
    navigateToTimingsEdit(
        this, m_services, m_navigation,
        [self] {
            if (self)
                self->m_bloc->add(TLRequestDataEvent {});
        },
        row);
}

void TimelineScreen::requestDelete(int index)
{
    const TimelineState &state = m_bloc->state();
    if (index < 0 || index >= state.items.size())
        return;
    // The row is fixed before the dialog opens. A reload while it is open may shift the positions,
    // and the index could then point to another timing.
    const auto row = std::static_pointer_cast<const TimingItemInfo>(state.items.at(index));
    QPointer<TimelineScreen> self(this);
    auto pending = confirmDelete(this, [self, row] {
        if (!self)
            return;
        self->m_bloc->add(TLDeleteEvent { row });
        self->m_bloc->add(TLRequestDataEvent {});
    });
    // Dropping the task does not cancel it: a QCoro task starts at once and runs on without its
    // handle.
    Q_UNUSED(pending);
}

// The page is created without a parent. A stack found from `context` takes it over; otherwise it
// becomes a window of its own.
void navigateToTimeline(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                        QDateTime periodStart, QDateTime periodEnd, TimeTrackerViewType type,
                        ActiveTimingBloc *activeTiming)
{
    auto *page = new TimelineScreen(std::move(services), std::move(navigation), std::move(periodStart),
                                    std::move(periodEnd), type, activeTiming);
    if (TimerPageStack *stack = TimerPageStack::of(context)) {
        stack->push(page);
        return;
    }
    // No parent owns the page in this case, so closing the window has to delete it.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(480, 640);
    page->show();
}
