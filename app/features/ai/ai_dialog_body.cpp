#include "features/ai/ai_dialog_body.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_answer_widgets.h"
#include "features/ai/ai_icons.h"
#include "features/ai/ai_input_components.h"
#include "features/ai/ai_rotating_views.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(13, 600));
    setAiTextColor(label, QColor(0x8E, 0x8E, 0x93));
    return label;
}

QString languageCode(const AiDependencies &services)
{
    return services.settings->currentAppLanguageCode();
}

} // namespace

AiDialogBody::AiDialogBody(AiDependencies services, AiDialogBloc *bloc, bool hasStoredId, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_bloc(bloc)
    , m_hasStoredId(hasStoredId)
{
    setObjectName(QStringLiteral("AiDialogBody"));
    // A timer rather than a queued call: queued calls posted one after the other all run in one
    // pass of the event loop, whereas the showing, laying out and painting of one entry get a
    // turn of their own before the next entry is built.
    m_buildTimer = new QTimer(this);
    m_buildTimer->setSingleShot(true);
    m_buildTimer->setInterval(0);
    connect(m_buildTimer, &QTimer::timeout, this, &AiDialogBody::buildPendingEntry);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    m_panel = new QWidget;
    m_panel->installEventFilter(this);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("AiDialogScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    // The content grows by one exchange at a time below the ones shown: only the part that is new
    // needs painting, not the answers already in view.
    m_content->setAttribute(Qt::WA_StaticContents);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 48);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_scroll->setWidget(m_content);
    panelLayout->addWidget(m_scroll);
    layout->addWidget(m_panel, 1);

    m_newChat = new AiTextButton(translate(QStringLiteral("ai.new_chat")), [this] {
        if (m_services.goBranchAndPush)
            AppErrorZone::runDetached([](AiDependencies services) -> QCoro::Task<> {
                co_await services.goBranchAndPush(QStringLiteral("/ai"));
            }(m_services));
    });
    m_newChat->setParent(m_panel);
    m_newChat->hide();
    m_loading = new AiLoadingIndicator(m_panel);
    m_loading->hide();

    if (m_services.isConfigured && !m_services.isConfigured()) {
        m_notice = new QLabel(translate(QStringLiteral("ai.not_configured")));
        m_notice->setObjectName(QStringLiteral("AiNotConfiguredNotice"));
        m_notice->setWordWrap(true);
        m_notice->setFont(ui::font(15));
        ThemeHolder::follow(m_notice,
                            [this] { setAiTextColor(m_notice, aiTextColor(ui::isDarkMode(this))); });
        layout->addWidget(m_notice);
    } else {
        AiInputBox::Options options;
        options.hint = translate(QStringLiteral("ai.continue_conversation"));
        options.onPersonalityTap = [this](QWidget *context) {
            const QPointer<AiDialogBloc> holder(m_bloc);
            showAiPersonalityPicker(
                context,
                [holder](AiPersonality personality) {
                    if (holder)
                        holder->add(AiDialogPersonalityChangedEvent { personality });
                },
                m_bloc ? m_bloc->state().currentPersonality : AiPersonality::geek);
        };
        options.onSend = [this](QWidget *, QString text, QPlainTextEdit *) {
            if (m_bloc)
                m_bloc->add(AiDialogSendRequestEvent { text.trimmed() });
        };
        m_input = new AiInputBox(std::move(options));
        layout->addWidget(m_input);
    }

    if (m_bloc) {
        m_last = m_bloc->state();
        m_bloc->listen(this, [this](const AiDialogState &state) { render(state); });
        render(m_bloc->state());
    }
}

void AiDialogBody::render(const AiDialogState &state)
{
    const AiDialogState previous = m_last;
    m_last = state;

    // The waiting view while the first answer is awaited.
    const bool waiting = state.responseDataList.isEmpty() && state.initialRequestString.has_value();
    if (waiting && !m_waiting) {
        m_waiting = new QWidget;
        auto *column = new QVBoxLayout(m_waiting);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(new AiRequestHeader(*state.initialRequestString));
        m_quotes = new AiQuotesViewer(languageCode(m_services));
        m_quotes->setFixedHeight(500);
        column->addWidget(m_quotes);
        m_column->addWidget(m_waiting);
    } else if (!waiting && m_waiting) {
        m_waiting->deleteLater();
        m_waiting->hide();
        m_waiting = nullptr;
        m_quotes = nullptr;
    }

    // The exchanges; new ones are built one per turn of the event loop, so that a long stored
    // conversation never holds the UI thread for long.
    if (state.responseDataList.size() < m_entries.size()) {
        qDeleteAll(m_entries);
        m_entries.clear();
        m_nextEntry.reset();
        m_saveSlots.clear();
        m_save = nullptr;
        m_prepared.clear();
    }
    if (state.responseDataList.size() > m_target.size() && (!m_hasStoredId || !m_target.isEmpty()))
        m_scrollFrom = int(m_target.size());
    m_target = state.responseDataList;
    prepareAnswers();
    if (m_entries.size() < m_target.size() && !m_building) {
        m_building = true;
        m_buildTimer->start();
    }
    if (m_save)
        m_save->setState(state.isSaved ? AiSaveButtonState::saved : AiSaveButtonState::ready);

    const bool hasExchanges = !state.responseDataList.isEmpty();
    m_newChat->setVisible(hasExchanges);
    m_loading->setVisible(state.isLoading && hasExchanges);
    placeFloating();

    if (m_input) {
        m_input->setPersonality(state.currentPersonality);
        m_input->setInputEnabled(!state.isLoading);
        if (state.responseDataList.size() > m_clearedAtCount && !state.isLoading) {
            m_clearedAtCount = int(state.responseDataList.size());
            if (previous.responseDataList.size() < state.responseDataList.size())
                m_input->field()->editor()->clear();
        }
    }

    if (state.errorCounter != previous.errorCounter)
        reportError();
    if (state.saveFailureCounter != previous.saveFailureCounter)
        AppErrorZone::runDetached([](QPointer<QWidget> at) -> QCoro::Task<> {
            if (at)
                co_await showErrorDialog(at, translate(QStringLiteral("ai.save_failed")),
                                         translate(QStringLiteral("error_title")));
        }(QPointer<QWidget>(this)));
}

void AiDialogBody::reportError()
{
    // The window stays when the screen goes, so the message has a place to show.
    const QPointer<QWidget> context(window());
    if (m_last.responseDataList.isEmpty() && m_services.pop)
        m_services.pop(QVariant(true));
    AppErrorZone::runDetached([](QPointer<QWidget> at) -> QCoro::Task<> {
        if (at)
            co_await showNetworkErrorDialog(at);
    }(context));
}

int AiDialogBody::answerWidth() const
{
    // The answer column stands 24 in from both sides of the scrolled content. Answers are laid out
    // for the width they keep once the conversation is long enough to show the scroll bar.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const int barWidth = bar->isVisible() ? 0 : bar->sizeHint().width();
    const int width = m_scroll->viewport()->width() - barWidth - 48;
    return width > 100 ? width : 0;
}

void AiDialogBody::prepareAnswers()
{
    const bool dark = ui::isDarkMode(this);
    const int width = answerWidth();
    if (m_prepared.size() > m_target.size())
        m_prepared.resize(m_target.size());
    for (qsizetype i = m_entries.size(); i < m_prepared.size(); ++i) {
        if (m_prepared.at(i).markdown != m_target.at(i).responseString)
            m_prepared[i] = { m_target.at(i).responseString,
                              MarkdownDocument::buildInBackground(m_target.at(i).responseString, dark,
                                                                  width) };
    }
    for (qsizetype i = m_prepared.size(); i < m_target.size(); ++i)
        m_prepared.append(
            { m_target.at(i).responseString,
              MarkdownDocument::buildInBackground(m_target.at(i).responseString, dark, width) });
}

void AiDialogBody::buildPendingEntry()
{
    if (m_entries.size() >= m_target.size()) {
        if (m_nextEntry) {
            if (m_save && m_nextEntry->isAncestorOf(m_save))
                m_save = nullptr;
            m_nextEntry.reset();
            m_saveSlots.removeLast();
        }
        m_building = false;
        return;
    }
    const int index = int(m_entries.size());
    // The answer's document is made off the UI thread; the entry follows once it is there.
    if (index < m_prepared.size() && !m_prepared.at(index).document.isFinished()) {
        auto *watcher = new QFutureWatcher<std::shared_ptr<MarkdownDocument>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            buildPendingEntry();
        });
        watcher->setFuture(m_prepared.at(index).document);
        return;
    }
    // An entry is made in one turn and put in its place in the next: making it and showing,
    // laying out and painting it would otherwise add up in one step, the longest with the first
    // answers, which are painted as they show.
    if (!m_nextEntry) {
        m_nextEntry.reset(buildEntry(index, m_target.at(index)));
        // Styled here too, not as it shows.
        m_nextEntry->ensurePolished();
        m_buildTimer->start();
        return;
    }
    QWidget *built = m_nextEntry.release();
    // The first exchange takes the place of the waiting view; later ones fade in.
    if (index > 0 && m_scrollFrom >= 0) {
        auto *effect = new QGraphicsOpacityEffect(built);
        effect->setOpacity(0);
        built->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", built);
        fade->setDuration(300);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        connect(fade, &QPropertyAnimation::finished, built, [built] { built->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Sized to the column before it shows, so that its layout never measures the answer at the
    // width of a new widget.
    if (const int columnWidth = m_column->contentsRect().width(); columnWidth > 0)
        built->resize(columnWidth, built->height());
    // The content grows by the new entry before the entry shows: showing it lays the column out in
    // the content's height, and in the old height every entry shown would be squeezed (each answer
    // resized, and resized back once the scroll area has grown the content), so that the cost of a
    // turn would grow with the conversation.
    QSizePolicy policy = built->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    built->setSizePolicy(policy);
    m_column->addWidget(built);
    m_entries.append(built);
    if (m_content->width() > 0 && m_content->isVisible()) {
        holdScrollBarIfNeeded();
        const int contentWidth = m_content->width();
        const int needed = m_content->heightForWidth(contentWidth);
        if (needed > m_content->height())
            m_content->resize(contentWidth, needed);
        // Shown here rather than in the layout's queued call, and the updates a widget asks for
        // as it shows taken in now: left in the queue, they come after the repaint already due
        // and have the answers in view painted a second time.
        built->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    if (m_entries.size() < m_target.size()) {
        m_buildTimer->start();
        return;
    }
    m_building = false;
    // The bar stays as long as the content is taller than the view; at the width it left, the
    // answers need no new layout.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (m_scrollFrom >= 0) {
        const int target = int(m_entries.size()) - 1;
        m_scrollFrom = -1;
        QTimer::singleShot(0, this, [this, target] { scrollToEntry(target); });
    }
}

QWidget *AiDialogBody::buildEntry(int index, const AiResponseData &exchange)
{
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("AiExchange"));
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    if (index > 0) {
        column->addWidget(new DividerLine(1, DividerOrientation::horizontal));
        column->addSpacing(24);
    }
    column->addWidget(new AiRequestHeader(exchange.requestString, index == 0 ? 180 : 0));
    column->addSpacing(16);
    auto *answer = new QVBoxLayout;
    answer->setContentsMargins(24, 0, 24, 0);
    answer->setSpacing(8);
    answer->addWidget(caption(translate(QStringLiteral("ai.response"))));
    std::shared_ptr<MarkdownDocument> prepared;
    if (index < m_prepared.size() && m_prepared.at(index).markdown == exchange.responseString &&
        m_prepared.at(index).document.isFinished())
        prepared = m_prepared.at(index).document.result();
    answer->addWidget(
        prepared ? new AiMarkdownViewer(std::move(prepared), exchange.responseString, exchange.citations)
                 : new AiMarkdownViewer(exchange.responseString, exchange.citations));
    answer->addSpacing(24);
    if (!exchange.citations.isEmpty())
        answer->addWidget(new AiCitationsList(exchange.citations));
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 16, 0, 0);
    answer->addLayout(slot);
    column->addLayout(answer);
    m_saveSlots.append(slot);

    // The save button sits under the last exchange only. While a stored conversation is built it
    // waits for the last one: moving it through every entry built would, each time, take it out of
    // the window and walk the window's whole focus chain.
    if (index == int(m_target.size()) - 1) {
        if (!m_save) {
            m_save = new AiSaveButton([this] {
                if (m_bloc)
                    m_bloc->add(AiDialogSaveToFileEvent {});
            });
        }
        slot->addWidget(m_save, 0, Qt::AlignLeft);
        m_save->setState(m_last.isSaved ? AiSaveButtonState::saved : AiSaveButtonState::ready);
    }
    return entry;
}

void AiDialogBody::holdScrollBarIfNeeded()
{
    // The answers are laid out for the width the scroll bar leaves. Left to itself, the scroll area
    // measures the content at the full width until the bar shows, and the entries shown by then at
    // that width: each answer laid out twice more on this thread. When the content with the new
    // entry is taller than the view at the narrower width, the bar shows at once instead.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (bar->isVisible())
        return;
    const int width = m_scroll->viewport()->width() - bar->sizeHint().width();
    if (width > 0 && m_content->heightForWidth(width) > m_scroll->viewport()->height())
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void AiDialogBody::scrollToEntry(int index)
{
    QWidget *target = m_entries.value(index);
    if (!target)
        return;
    auto *animation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    animation->setDuration(300);
    animation->setEndValue(qMin(target->y(), m_scroll->verticalScrollBar()->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AiDialogBody::placeFloating()
{
    m_newChat->adjustSize();
    m_newChat->move(m_panel->width() - 40 - m_newChat->width(), 32);
    m_newChat->raise();
    m_loading->move((m_panel->width() - m_loading->width()) / 2, m_panel->height() - m_loading->height() - 8);
    m_loading->raise();
}

bool AiDialogBody::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        placeFloating();
    return QWidget::eventFilter(watched, event);
}

void AiDialogBody::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the request field takes the focus away from it.
    if (QWidget *focused = QApplication::focusWidget(); focused && m_input && m_input->isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
