#include "features/timer/timings_view_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/timer/common/time_tracker_header.h"
#include "features/timer/common/time_tracker_section_bloc.h"
#include "features/timer/common/timer_page_stack.h"
#include "features/timer/common/timings_view_bloc.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

QCoro::Task<> confirmTimingDelete(QPointer<QWidget> context, std::function<void()> confirmed)
{
    co_await showConfirmationDialog(context, translate(QStringLiteral("delete_timing_dialog_msg")),
                                    std::move(confirmed), translate(QStringLiteral("delete_timing_title")),
                                    std::nullopt, translate(QStringLiteral("cancel_title")));
}

} // namespace

TimingsViewScreen::TimingsViewScreen(TimerServices services, const ObjectInfo &info, bool isActive,
                                     QWidget *parent)
    : QWidget(parent)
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
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(16, 8, 16, 8);
    column->addLayout(m_rows);
    column->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll);

    m_list->listen(this, [this](const TimingsViewState &state) { renderList(state); });
    m_card->listen(this, [this](const TimeTrackerSectionState &state) { onCard(state); });
    m_card->add(TTRequestDataEvent {});
    if (!isActive)
        m_list->add(TVRequestDataEvent {});
    else
        m_cardActive = false; // the card's first state that finds the timing loads the list
}

TimingsViewScreen::~TimingsViewScreen()
{
    m_card->close();
    m_list->close();
}

void TimingsViewScreen::onCard(const TimeTrackerSectionState &state)
{
    // The list follows the card turning active or inactive.
    if (m_cardActive && *m_cardActive != state.isActive)
        m_list->add(TVRequestDataEvent {});
    m_cardActive = state.isActive;
    // The live figures of the first section and row.
    renderList(m_list->state());
}

void TimingsViewScreen::renderList(const TimingsViewState &state)
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const TimeTrackerSectionState &card = m_card->state();
    for (int s = 0; s < state.sections.size(); ++s) {
        const TimingsViewSection &section = state.sections.at(s);
        const QString duration = s == 0 && card.isActive ? card.todayTimingTitle : section.durationTitle;
        auto *header = new QLabel(
            QStringLiteral("<b>%1</b> &nbsp; %2").arg(section.dateTitle.toHtmlEscaped(), duration));
        header->setObjectName(QStringLiteral("sectionHeader"));
        header->setContentsMargins(0, s == 0 ? 0 : 24, 0, 4);
        m_rows->addWidget(header);
        const int end = s + 1 < state.sections.size() ? state.sections.at(s + 1).firstIndex
                                                      : static_cast<int>(state.items.size());
        for (int i = section.firstIndex; i < end; ++i) {
            const TimingsViewItem &item = state.items.at(i);
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("timingRow"));
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 2, 0, 2);
            const QString rowDuration = i == 0 && card.isActive ? card.activeTimingTitle : item.secondaryText;
            layout->addWidget(new QLabel(item.name + QStringLiteral("  →  ") + item.stopTitle, row), 1);
            layout->addWidget(new QLabel(rowDuration, row));
            auto *remove = new QPushButton(translate(QStringLiteral("delete_action_title")), row);
            connect(remove, &QPushButton::clicked, this, [this, i] { requestDelete(i); });
            layout->addWidget(remove);
            m_rows->addWidget(row);
        }
    }
}

void TimingsViewScreen::requestDelete(int index)
{
    if (index < 0 || index >= m_list->state().items.size())
        return;
    const TimingsViewItem row = m_list->state().items.at(index);
    QPointer<TimingsViewScreen> self(this);
    auto pending = confirmTimingDelete(this, [self, row] {
        if (!self)
            return;
        self->m_list->add(TVDeleteEvent { row });
        self->m_card->add(TTRequestDataEvent {});
    });
    Q_UNUSED(pending);
}

void navigateToTimingsView(QWidget *context, TimerServices services, bool isActive, const ObjectInfo &info,
                           std::function<void()> onClosed)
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
    column->addWidget(new TimingsViewScreen(std::move(services), info, isActive, page), 1);
    if (onClosed)
        QObject::connect(page, &QObject::destroyed, QCoreApplication::instance(),
                         [onClosed = std::move(onClosed)] { onClosed(); });
    if (TimerPageStack *stack = TimerPageStack::of(context)) {
        QObject::connect(back, &QPushButton::clicked, page, [page] {
            if (TimerPageStack *pages = TimerPageStack::of(page))
                pages->pop(page);
        });
        stack->push(page);
        return;
    }
    QObject::connect(back, &QPushButton::clicked, page, &QWidget::close);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(480, 640);
    page->show();
}
