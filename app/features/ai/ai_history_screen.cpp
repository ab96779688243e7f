/*
 * Shows the stored conversations as a scrolling column of cards under a heading. buildContent()
 * lays out the page, connects render() to the state holder and then sends the init event; each
 * state that arrives replaces all the cards. A confirmed deletion goes back to the holder as an
 * event, and the list it reads afterwards comes round to render() if it changed. Opening a
 * conversation bypasses the holder and uses the services' push function.
 */
#include "features/ai/ai_history_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_history_rows.h"
#include "features/ai/ai_icons.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

AiHistoryScreen::AiHistoryScreen(AiDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("AiHistoryScreen"));
}

AiHistoryScreen::~AiHistoryScreen()
{
    // The holder is made in buildContent(), so there is none if the screen goes before its content
    // is built.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *AiHistoryScreen::buildContent()
{
    m_bloc = new AiHistoryBloc(m_services.repository);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *icon = new DesktopIconView(DesktopIcon::ofGlyph(DesktopIcons::aiGlyph), 24, QSize(26, 26));
    heading->addWidget(icon);
    auto *title = new QLabel(translate(QStringLiteral("ai.request_history")));
    title->setFont(ui::font(24, 700));
    ThemeHolder::follow(this, [this, icon, title] {
        const QColor text = aiTextColor(ui::isDarkMode(this));
        icon->setColor(text);
        setAiTextColor(title, text);
    });
    heading->addWidget(title);
    heading->addStretch();
    column->addLayout(heading);
    column->addSpacing(8);
    // The cards get a layout of their own, so that they stay between the heading and the closing
    // stretch however often they are replaced.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    column->addStretch(1);
    scroll->setWidget(content);
    // Listening starts before the event is sent, so the first list cannot be missed.
    m_bloc->listen(this, [this](const AiHistoryState &state) { render(state); });
    m_bloc->add(AiHistoryInitEvent {});
    return scroll;
}

void AiHistoryScreen::render(const AiHistoryState &state)
{
    for (AiHistoryCard *card : std::as_const(m_cards)) {
        // deleteLater() acts only in a later turn; hiding takes the old cards out of view and out
        // of the layout at once.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    AiHistoryRowActions actions;
    // A confirmation may be answered after the holder is gone; the pointer is null by then and no
    // event is sent.
    const QPointer<AiHistoryBloc> holder(m_bloc);
    // The inner coroutine takes the services and the id as parameters, which are copied into its
    // frame. Captures would live in the lambda object, which may be gone while the push is still
    // awaited.
    actions.open = [services = m_services](qint64 id) {
        if (services.push)
            AppErrorZone::runDetached([](AiDependencies s, qint64 dialogId) -> QCoro::Task<> {
                co_await s.push(AiDialogRouteArguments::location(dialogId, std::nullopt));
            }(services, id));
    };
    actions.deleteDialog = [this, holder](qint64 id) {
        confirmAiDeletion(this, false, [holder, id] {
            if (holder)
                holder->add(AiHistoryDeleteDialogEvent { id });
        });
    };
    actions.deleteAllDialogs = [this, holder] {
        confirmAiDeletion(this, true, [holder] {
            if (holder)
                holder->add(AiHistoryDeleteAllDialogsEvent {});
        });
    };
    for (const AiDialogRepository::AiDialogTitle &title : state.historyDialogs) {
        auto *card = new AiHistoryCard(title, actions, *m_services.deviceSettings);
        m_cards.append(card);
        m_rows->addWidget(card, 0, Qt::AlignLeft);
        // 48 is the column's left and right margin of 24 each. A screen 600 wide gives cards at
        // least 552 wide; from 748 on, the minimum stays at 700, which is also the card's maximum.
        card->setMinimumWidth(qMin(700, qMax(0, width() - 48)));
    }
}
