/*
 * Shows all timings of one object under a live summary card, fed by two blocs that work side by
 * side. The card's bloc supplies the running time and the active flag, and a change of that flag
 * makes the list's bloc reload. The list's states rebuild the day headers and rows, while the
 * card's states only refresh the first day's total and the first strip. After an edit both blocs
 * are asked for fresh data. The page is put on the page stack around the caller or, where there is
 * none, into a dialog with a stack of its own.
 */
#include "features/timer/timings_view_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/timer/time_tracker_header.h"
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "features/shared/timer/timer_page_stack.h"
#include "features/shared/timer/timing_slidable_item.h"
#include "features/shared/timer/timing_strip.h"
#include "features/shared/timer/timings_edit_screen.h"
#include "features/shared/timer/timings_view_bloc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUuid>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// Takes copies of its arguments, since it is suspended while the dialog is open and the caller's
// own variables are gone by then.
QCoro::Task<> confirmTimingDelete(QPointer<QWidget> context, std::function<void()> confirmed)
{
    co_await showConfirmationDialog(context, translate(QStringLiteral("delete_timing_dialog_msg")),
                                    std::move(confirmed), translate(QStringLiteral("delete_timing_title")),
                                    std::nullopt, translate(QStringLiteral("cancel_title")));
}

// Converts a list item into the row type that the strip and the edit screen accept. The item's
// name serves as both the title and the start time's text, and the parent is given by type and
// uuid only; no parent row is attached.
std::shared_ptr<const TimingItemInfo> rowOf(const TimingsViewItem &item)
{
    auto row = std::make_shared<TimingItemInfo>();
    row->uuid = item.uuid;
    row->title = item.name;
    row->subtitle = item.secondaryText;
    row->timingId = item.internalId;
    row->startTimeTitle = item.name;
    row->stopTimeTitle = item.stopTitle;
    row->startDate = item.start;
    row->stopDate = item.stop;
    row->parentType = item.parentType;
    row->parentUuid = item.parentUuid;
    return row;
}

// A day's header: the timer icon, the day's title and its total in a pill, all in the accent colour.
QWidget *dayHeader(const QString &title, const QString &duration, bool first, QLabel **pillOut)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dayHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, first ? 0 : 24, 16, 0);
    layout->setSpacing(8);
    auto *icon = new QLabel(header);
    // The size is fixed up front because the pixmap is set only in the theme callback below.
    icon->setFixedSize(20, 20);
    auto *text = new QLabel(title, header);
    text->setObjectName(QStringLiteral("dayTitle"));
    text->setFont(ui::font(16, 700));
    auto *pill = new QLabel(duration, header);
    pill->setObjectName(QStringLiteral("dayTotal"));
    pill->setFont(ui::font(14, 500));
    pill->setFixedHeight(24);
    // The accent colour is applied nowhere else, so the icon, title and pill all depend on this
    // callback. The labels it captures are children of the header it is registered for.
    ThemeHolder::follow(header, [header, icon, text, pill] {
        const QColor accent = ui::appColors(header).accentColor;
        icon->setPixmap(DesktopIcons::pixmap(DesktopIcons::timer, accent, 20, header->devicePixelRatioF()));
        ui::setTextColor(text, accent);
        pill->setStyleSheet(
            QStringLiteral("QLabel { color: white; background: %1; border-radius: 12px; padding: 0 10px; }")
                .arg(accent.name()));
    });
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(pill, 0, Qt::AlignVCenter);
    // Includes the gap that separates a day from the one before: 50 for the first header, 50 + 24
    // = 74 for the others. It has to change together with the top margin above.
    header->setFixedHeight(50 + (first ? 0 : 24));
    *pillOut = pill;
    return header;
}

} // namespace

// `m_card` and `m_list` are blocs, not widgets; what they feed is `m_header` and `m_rows`. The
// services are copied for each of them and not moved, because the page needs its own copy for the
// editor.
TimingsViewScreen::TimingsViewScreen(TimerDependencies services, TimerNavigation navigation,
                                     const ObjectInfo &info, bool isActive, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_navigation(std::move(navigation))
    , m_objectType(info.objectType)
    , m_objectUuid(info.uuid)
    , m_card(new TimeTrackerSectionBloc(services, info.objectType, info.uuid, this))
    , m_list(new TimingsViewBloc(services, info.objectType, info.uuid, this))
{
    setObjectName(QStringLiteral("TimingsViewScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QLabel(translate(QStringLiteral("time_tracker_title")), this);
    bar->setAlignment(Qt::AlignCenter);
    QFont barFont = bar->font();
    barFont.setPixelSize(16);
    barFont.setWeight(QFont::DemiBold);
    bar->setFont(barFont);
    bar->setMinimumHeight(44);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    // The bottom margin lets the last row scroll clear of the floating button, which at its
    // minimum takes 44 of height plus 16 of distance from the edge, 60 in all.
    column->setContentsMargins(0, 16, 0, 96);
    auto *title = new QLabel(info.title, body);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setContentsMargins(16, 0, 16, 16);
    title->setWordWrap(true);
    column->addWidget(title);
    // The memo is optional, and an empty one is left out as well so that it adds no blank line.
    if (info.memo && !info.memo->isEmpty()) {
        auto *memo = new QLabel(*info.memo, body);
        memo->setWordWrap(true);
        memo->setContentsMargins(16, 0, 16, 8);
        column->addWidget(memo);
    }
    m_header = new TimeTrackerHeader(m_card, body);
    column->addWidget(m_header);
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(2);
    column->addWidget(divider);
    // A layout of its own for the day headers and rows, so `renderList` can empty and refill it
    // without touching the title, the card or the stretch below.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 8, 0, 8);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    column->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll);

    // Over the body, centred above the bottom edge.
    m_add = new QPushButton(translate(QStringLiteral("add_time_title")), this);
    // The button belongs to no layout, so `resizeEvent` has to place it.
    m_add->setObjectName(QStringLiteral("addTimeButton"));
    m_add->setFont(ui::font(16, 600));
    m_add->setMinimumHeight(44);
    m_add->setCursor(Qt::PointingHandCursor);
    ThemeHolder::follow(m_add, [this] {
        const QColor accent = ui::appColors(m_add).accentColor;
        m_add->setIcon(
            QIcon(DesktopIcons::pixmap(DesktopIcons::addCircle, Qt::white, 18, m_add->devicePixelRatioF())));
        m_add->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid %1; "
                                            "border-radius: 12px; color: white; padding: 0 20px; }")
                                 .arg(accent.name()));
    });
    connect(m_add, &QPushButton::clicked, this, &TimingsViewScreen::addTime);
    m_add->raise();

    m_list->listen(this, [this](const TimingsViewState &state) { renderList(state); });
    // For a running object the card's first state that finds the timing loads the list. That
    // state can come at once, from within the request below, when the running timing is known
    // already: the card must be marked as not yet active before it is asked.
    if (isActive)
        m_cardActive = false;
    // Both listeners are attached before either bloc is asked for data, so a state emitted during
    // the request is not missed.
    m_card->listen(this, [this](const TimeTrackerSectionState &state) { onCard(state); });
    m_card->add(TTRequestDataEvent {});
    if (!isActive)
        m_list->add(TVRequestDataEvent {});
}

TimingsViewScreen::~TimingsViewScreen()
{
    // Runs while the child blocs and widgets still exist; the blocs themselves are deleted
    // afterwards as children of the page.
    m_card->close();
    m_list->close();
}

void TimingsViewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The hint is raised to at least 44 high, the minimum set in the constructor. In a page of 400
    // by 600 a button of 160 by 44 lands at x = (400 - 160) / 2 = 120 and y = 600 - 44 - 16 = 540.
    const QSize size = m_add->sizeHint().expandedTo(QSize(0, 44));
    m_add->setGeometry((width() - size.width()) / 2, height() - size.height() - 16, size.width(),
                       size.height());
    m_add->raise();
}

// The remembered flag starts unset for an object that is not running, so the first state is only
// recorded and the list loads by its own request. For a running object it starts as false, so the
// first active state differs from it and triggers the load.
void TimingsViewScreen::onCard(const TimeTrackerSectionState &state)
{
    // The list follows the card turning active or inactive.
    if (m_cardActive && *m_cardActive != state.isActive)
        m_list->add(TVRequestDataEvent {});
    // Stored only after the comparison above; the other way round no change would ever be noticed.
    m_cardActive = state.isActive;
    renderLive();
}

// Puts the card's moving times into the rows without rebuilding them. While the card is active the
// first day shows today's total from the card; otherwise it returns to the total the list was
// loaded with. Both targets are absent when the list is empty.
void TimingsViewScreen::renderLive()
{
    const TimeTrackerSectionState &card = m_card->state();
    if (m_firstDayTotal)
        m_firstDayTotal->setText(card.isActive ? card.todayTimingTitle : m_firstDayOwnTotal);
    if (m_firstStrip)
        m_firstStrip->setLive(card.activeTimingTitle, card.isActive);
}

void TimingsViewScreen::renderList(const TimingsViewState &state)
{
    // A state with the same items keeps the existing widgets, so only the live texts need
    // refreshing.
    if (m_listShown && state.items == m_shownItems) {
        renderLive();
        return;
    }
    m_listShown = true;
    m_shownItems = state.items;
    // The pointers are dropped before the widgets they refer to are deleted, and the loop below
    // sets them again if there is a first row.
    m_firstDayTotal.clear();
    m_firstStrip.clear();
    // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
    // here. The widget goes first because it is reached through the item.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int s = 0; s < state.sections.size(); ++s) {
        const TimingsViewSection &section = state.sections.at(s);
        QLabel *pill = nullptr;
        m_rows->addWidget(dayHeader(section.dateTitle, section.durationTitle, s == 0, &pill));
        if (s == 0) {
            m_firstDayTotal = pill;
            // Kept so that `renderLive` can restore the day's own total once nothing is running.
            m_firstDayOwnTotal = section.durationTitle;
        }
        // A section stores only where it begins; it ends where the next one starts or, for the
        // last, at the end of the items. With five items and sections starting at 0 and 3, the
        // first covers rows 0 to 2 and the second rows 3 and 4.
        const int end = s + 1 < state.sections.size() ? state.sections.at(s + 1).firstIndex
                                                      : static_cast<int>(state.items.size());
        for (int i = section.firstIndex; i < end; ++i) {
            // The index counts through all sections, which is what `edit` and `requestDelete`
            // expect when they look the item up in the bloc's state.
            auto *strip = new TimingStrip(TimingStrip::Form::timingsList, rowOf(state.items.at(i)), i,
                                          [this, i] { edit(i); });
            if (i == 0)
                m_firstStrip = strip;
            auto *box = new QWidget;
            box->setObjectName(QStringLiteral("timingRow"));
            auto *layout = new QVBoxLayout(box);
            layout->setContentsMargins(16, 8, 0, 8);
            layout->addWidget(strip);
            m_rows->addWidget(new TimingSlidableItem([this, i] { requestDelete(i); }, box));
        }
    }
    // The new widgets carry the loaded texts, so the live ones are applied at once and not at the
    // card's next state.
    renderLive();
}

// An edit can change the totals as well as the rows, and neither bloc is told by the other about
// new data unless the active flag changes.
void TimingsViewScreen::reloadAfterEdit()
{
    m_card->add(TTRequestDataEvent {});
    m_list->add(TVRequestDataEvent {});
}

void TimingsViewScreen::edit(int index)
{
    if (index < 0 || index >= m_list->state().items.size())
        return;
    // The editor may report back after this page has been destroyed; the guarded pointer then
    // turns the callback into a no-op.
    QPointer<TimingsViewScreen> self(this);
    navigateToTimingsEdit(
        this, m_services, m_navigation,
        [self] {
            if (self)
                self->reloadAfterEdit();
        },
        rowOf(m_list->state().items.at(index)));
}

// Opens the editor on a new row that has just a fresh uuid and its parent. The start, the stop and
// the internal id stay at their defaults, and the list shows nothing new until the editor's
// callback reloads it.
void TimingsViewScreen::addTime()
{
    auto row = std::make_shared<TimingItemInfo>();
    row->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row->parentType = m_objectType;
    row->parentUuid = m_objectUuid;
    QPointer<TimingsViewScreen> self(this);
    navigateToTimingsEdit(
        this, m_services, m_navigation,
        [self] {
            if (self)
                self->reloadAfterEdit();
        },
        std::move(row));
}

void TimingsViewScreen::requestDelete(int index)
{
    if (index < 0 || index >= m_list->state().items.size())
        return;
    // A copy of the item, not its index, goes into the dialog's callback, so the timing that was
    // asked about is deleted even if the list has changed meanwhile.
    const TimingsViewItem row = m_list->state().items.at(index);
    QPointer<TimingsViewScreen> self(this);
    auto pending = confirmTimingDelete(this, [self, row] {
        if (!self)
            return;
        self->m_list->add(TVDeleteEvent { row });
        // The deletion goes to the list's bloc alone, so the card has to be asked separately to
        // refresh its totals.
        self->m_card->add(TTRequestDataEvent {});
    });
    Q_UNUSED(pending);
}

void navigateToTimingsView(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                           bool isActive, const ObjectInfo &info, std::function<void()> onClosed)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TimingsViewPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *back = new QPushButton(QStringLiteral("\u2039"), page);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setToolTip(translate(QStringLiteral("cancel_title")));
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addWidget(new TimingsViewScreen(std::move(services), std::move(navigation), info, isActive, page),
                      1);
    // Tied to the destruction of the page, so it reports the closing however the page goes away:
    // popped, closed with its dialog or deleted before being shown. The application object serves
    // as the receiver because the caller may be gone by then.
    if (onClosed)
        QObject::connect(page, &QObject::destroyed, QCoreApplication::instance(),
                         [onClosed = std::move(onClosed)] { onClosed(); });
    if (TimerPageStack *stack = TimerPageStack::of(context)) {
        // Finds the stack from the page at the time of the click, after the push below has placed
        // it there.
        QObject::connect(back, &QPushButton::clicked, page, [page] {
            if (TimerPageStack *pages = TimerPageStack::of(page))
                pages->pop(page);
        });
        stack->push(page);
        return;
    }
    // Over a dialog (the task card): a dialog of its own on top, in which the editor stacks over the
    // list; the list goes with the dialog.
    QObject::connect(back, &QPushButton::clicked, page, [page] {
        // The route is likewise looked up on click, since the page is not inside any dialog yet
        // when this is connected.
        if (OverlayRoute *route = OverlayRoute::of(page))
            route->close();
    });
    ModalSheetOptions options;
    options.desktopDialogWidth = 600;
    options.desktopDialogHeight = 700;
    options.showOnTopOfPreviousDialog = true;
    // The lambda captures nothing and gets everything as arguments: a coroutine's parameters live
    // in its frame, whereas captures belong to the temporary closure and would be gone after the
    // first suspension.
    AppErrorZone::runDetached(
        [](QPointer<QWidget> over, QWidget *content, ModalSheetOptions sheet) -> QCoro::Task<> {
            // The page has no parent until the dialog builds its stack, so without a context to
            // open over it must be deleted by hand.
            if (!over) {
                delete content;
                co_return;
            }
            co_await showPlatformModalBottomSheet(
                over,
                [content](QWidget *) -> QWidget * {
                    auto *stack = new TimerPageStack(content);
                    stack->setObjectName(QStringLiteral("TimingsViewStack"));
                    return stack;
                },
                sheet);
        }(context, page, options));
}
