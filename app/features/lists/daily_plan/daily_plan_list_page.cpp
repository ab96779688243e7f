#include "features/lists/daily_plan/daily_plan_list_page.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "features/lists/common/list_info.h"
#include "features/lists/common/list_row_menus.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_row.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

DailyPlanListPage::DailyPlanListPage(DailyPlanBloc *bloc, QDateTime day, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_day(DateTimeExt::startOfDay(day))
    , m_stack(new QStackedLayout(this))
    , m_loading(new QWidget(this))
{
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(new LoadingIndicator(ThemeHolder::current().appColors.accentColor, m_loading), 0,
                             Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    bloc->listen(this, [this](const DailyPlanState &) { render(); });
    render();
}

QString DailyPlanListPage::placeholderText() const
{
    return m_placeholder && m_stack->currentWidget() == m_placeholder ? m_placeholderText : QString();
}

int DailyPlanListPage::rowCount() const
{
    return m_rowCount;
}

void DailyPlanListPage::render()
{
    if (!m_bloc)
        return;
    const std::shared_ptr<const ListInfo> data = m_bloc->state().dayData(m_day);
    if (!data || data == m_shown)
        return;
    m_shown = data;
    if (data->items.isEmpty())
        showPlaceholder();
    else
        showList(*data);
}

void DailyPlanListPage::showPlaceholder()
{
    m_rowCount = 0;
    m_placeholderText = translate(DateTimeExt::isToday(m_day) ? QStringLiteral("dp_today_placeholder")
                                                              : QStringLiteral("dp_other_day_placeholder"));
    if (!m_placeholder) {
        m_placeholder = new QWidget(this);
        auto *layout = new QVBoxLayout(m_placeholder);
        layout->addStretch(1);
        auto *title = new QLabel(translate(QStringLiteral("daily_plan_title")), m_placeholder);
        QFont font = title->font();
        font.setPixelSize(20);
        font.setBold(true);
        title->setFont(font);
        title->setAlignment(Qt::AlignCenter);
        auto *description = new QLabel(m_placeholder);
        description->setObjectName(QStringLiteral("description"));
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignCenter);
        description->setStyleSheet(QStringLiteral("color: #8E8E93;"));
        layout->addWidget(title);
        layout->addWidget(description);
        layout->addStretch(2);
        m_stack->addWidget(m_placeholder);
    }
    m_placeholder->findChild<QLabel *>(QStringLiteral("description"))->setText(m_placeholderText);
    m_stack->setCurrentWidget(m_placeholder);
}

void DailyPlanListPage::showList(const ListInfo &info)
{
    if (m_scroll) {
        m_stack->removeWidget(m_scroll);
        m_scroll->deleteLater();
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(m_scroll);
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 0, 8, 16);
    layout->setSpacing(0);

    const QDateTime day = m_day;
    QPointer<DailyPlanBloc> bloc = m_bloc;
    int section = 0;
    for (int index = 0; index < info.items.size(); ++index) {
        while (section < info.sections.size() && info.sections[section].startIndex == index)
            layout->addWidget(new ListSectionHeader(info.sections[section++].title,
                                                    ListSectionHeader::defaultPadding, content));
        const ListItemRef item = info.items[index];
        DailyPlanRow::Callbacks callbacks;
        if (const auto *task = dynamic_cast<const TaskItemInfo *>(item.get())) {
            callbacks.onComplete = [bloc, item, day] {
                if (bloc)
                    bloc->add(DailyPlanToggleCompletionEvent { item, day });
            };
            ListRowMenus::TaskActions actions;
            actions.toggleCompletion = callbacks.onComplete;
            if (task->isRecurring)
                actions.toggleRepetitionSkipped = [bloc, item, task, day] {
                    if (bloc)
                        bloc->add(DailyPlanToggleRepetitionSkippedEvent { item->uuid, task->isSkipped, day });
                };
            actions.toggleFavorite = [bloc, item] {
                if (bloc)
                    bloc->add(DailyPlanToggleFavoriteEvent { item });
            };
            actions.remove = [bloc, item] {
                if (bloc)
                    bloc->add(DailyPlanDeleteEvent { item });
            };
            callbacks.onShowContextMenu = [this, item, actions](QPoint position) {
                const auto *row = dynamic_cast<const TaskItemInfo *>(item.get());
                auto shown = showContextMenu(this, position, ListRowMenus::taskMenu(*row, actions));
                Q_UNUSED(shown);
            };
        } else if (dynamic_cast<const ProjectItemInfo *>(item.get())) {
            callbacks.onComplete = [bloc, item] {
                if (bloc)
                    bloc->add(DailyPlanToggleCompletionEvent { item, std::nullopt });
            };
            ListRowMenus::ProjectActions actions;
            actions.toggleCompletion = callbacks.onComplete;
            actions.toggleFavorite = [bloc, item] {
                if (bloc)
                    bloc->add(DailyPlanToggleFavoriteEvent { item });
            };
            actions.remove = [bloc, item] {
                if (bloc)
                    bloc->add(DailyPlanDeleteEvent { item });
            };
            const QList<PopupMenuItemData> menu =
                ListRowMenus::projectMenu(dynamic_cast<const ProjectItemInfo &>(*item), actions);
            callbacks.onShowContextMenu = [this, menu](QPoint position) {
                auto shown = showContextMenu(this, position, menu);
                Q_UNUSED(shown);
            };
        } else {
            qWarning("Daily plan can display only tasks or projects");
            continue;
        }
        layout->addWidget(new DailyPlanRow(item, callbacks, content));
    }
    layout->addStretch(1);
    m_rowCount = int(info.items.size());
    m_scroll->setWidget(content);
    m_stack->addWidget(m_scroll);
    m_stack->setCurrentWidget(m_scroll);
}
