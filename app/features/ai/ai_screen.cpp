/*
 * Builds the assistant's start page and keeps it in step with the bloc. AiScreen creates the bloc
 * and the body in buildContent() and disposes of the bloc when it is destroyed; AiBody listens to
 * the bloc and passes its states to render(), which compares them with the last one shown and
 * rebuilds only what differs. User actions leave the page as bloc events or as navigation calls
 * from the injected services. Bloc and editor are held through QPointer wherever an action may
 * finish after they are gone.
 */
#include "features/ai/ai_screen.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/navigation/route_arguments.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_history_rows.h"
#include "features/ai/ai_icons.h"
#include "features/ai/ai_input_components.h"
#include "features/ai/ai_rotating_views.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

// A null bloc is allowed: the personality then falls back to geek, and nothing is rendered below
// the request field.
AiBody::AiBody(AiDependencies services, AiBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_bloc(bloc)
{
    setObjectName(QStringLiteral("AiBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *icon = new DesktopIconView(DesktopIcon::ofGlyph(DesktopIcons::aiGlyph), 26, QSize(28, 28));
    heading->addWidget(icon);
    auto *title = new QLabel(translate(QStringLiteral("ai.ask")));
    title->setFont(ui::font(26, 700));
    heading->addWidget(title);
    heading->addStretch();
    column->addLayout(heading);
    column->addSpacing(16);

    // An unset isConfigured counts as configured. When the notice is shown, m_input stays null,
    // which is why later code checks it before use.
    if (m_services.isConfigured && !m_services.isConfigured()) {
        m_notice = new QLabel(translate(QStringLiteral("ai.not_configured")));
        m_notice->setObjectName(QStringLiteral("AiNotConfiguredNotice"));
        m_notice->setWordWrap(true);
        m_notice->setFont(ui::font(15));
        column->addWidget(m_notice);
    } else {
        AiInputBox::Options options;
        options.limitWidth = true;
        options.personality = m_bloc ? m_bloc->state().currentPersonality : AiPersonality::geek;
        // The current personality is read at the tap, not when the box is built, so the picker
        // starts from the latest state. The choice goes through the bloc and reaches the input box
        // by way of render().
        options.onPersonalityTap = [this](QWidget *context) {
            const QPointer<AiBloc> holder(m_bloc);
            showAiPersonalityPicker(
                context,
                [holder](AiPersonality personality) {
                    if (holder)
                        holder->add(AiPersonalityChangedEvent { personality });
                },
                m_bloc ? m_bloc->state().currentPersonality : AiPersonality::geek);
        };
        options.onSend = [this](QWidget *, QString text, QPlainTextEdit *editor) {
            startConversation(std::move(text), editor);
        };
        m_input = new AiInputBox(std::move(options));
        column->addWidget(m_input);
    }
    column->addSpacing(16);
    // A layout of its own for the part that render() swaps, so the new content lands in the same
    // place, above the stretch and the history button.
    m_below = new QVBoxLayout;
    m_below->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_below);
    column->addStretch(1);
    m_historyButton =
        new AiTextButton(translate(QStringLiteral("ai.request_history")), [this] { openHistory(); });
    column->addWidget(m_historyButton, 0, Qt::AlignLeft);
    // Icon and title are captured as locals because no member keeps them; m_notice is null when
    // the input box took its place.
    ThemeHolder::follow(this, [this, icon, title] {
        const QColor text = aiTextColor(ui::isDarkMode(this));
        icon->setColor(text);
        setAiTextColor(title, text);
        if (m_notice)
            setAiTextColor(m_notice, text);
    });

    // The explicit first render fills the page from the present state instead of leaving it empty
    // until the next change.
    if (m_bloc) {
        m_bloc->listen(this, [this](const AiState &state) { render(state); });
        render(m_bloc->state());
    }
}

// Applies a state by difference. With nothing shown yet both flags are true, so the first call
// builds everything.
void AiBody::render(const AiState &state)
{
    const bool personalityChanged = !m_shown || m_shown->currentPersonality != state.currentPersonality;
    const bool listChanged = !m_shown || m_shown->historyDialogs != state.historyDialogs;
    // Stored after both comparisons, which need the previous state.
    m_shown = state;
    if (personalityChanged && m_input)
        m_input->setPersonality(state.currentPersonality);
    // A change of personality alone ends here, so the rows stay and the example questions keep
    // their rotation.
    if (!listChanged)
        return;

    // Hiding takes the old content off the page at once, while deleteLater() lets a row that is
    // still handling an event finish before it is destroyed.
    if (m_belowContent) {
        m_belowContent->hide();
        m_belowContent->deleteLater();
    }
    // Both point into the content being deleted and are handed out by accessors, so they are reset
    // before the new content is built.
    m_examples = nullptr;
    m_items.clear();
    m_historyButton->setVisible(!state.historyDialogs.isEmpty());
    if (state.historyDialogs.isEmpty()) {
        m_belowContent = new QWidget;
        auto *margin = new QVBoxLayout(m_belowContent);
        margin->setContentsMargins(24, 24, 24, 24);
        const QString language = m_services.settings->currentAppLanguageCode();
        m_examples = new AiExampleQuestionsViewer(language);
        margin->addWidget(m_examples);
        m_below->addWidget(m_belowContent);
        return;
    }

    m_belowContent = new QWidget;
    auto *row = new QHBoxLayout(m_belowContent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *listBox = new QWidget;
    listBox->setMaximumWidth(900);
    auto *list = new QVBoxLayout(listBox);
    list->setContentsMargins(10, 0, 10, 0);
    list->setSpacing(12);
    AiHistoryRowActions actions;
    const QPointer<AiBloc> holder(m_bloc);
    // The coroutine lambda captures nothing and gets its values as parameters: those are copied
    // into the coroutine's frame, whereas captures would vanish with the temporary lambda at the
    // first suspension.
    actions.open = [services = m_services](qint64 id) {
        if (services.push)
            AppErrorZone::runDetached([](AiDependencies s, qint64 dialogId) -> QCoro::Task<> {
                co_await s.push(AiDialogRouteArguments::location(dialogId, std::nullopt));
            }(services, id));
    };
    // The event is sent from the confirmation callback. The rows are not touched here; they change
    // when the bloc delivers a different list.
    actions.deleteDialog = [this, holder](qint64 id) {
        confirmAiDeletion(this, false, [holder, id] {
            if (holder)
                holder->add(AiDeleteDialogEvent { id });
        });
    };
    actions.deleteAllDialogs = [this, holder] {
        confirmAiDeletion(this, true, [holder] {
            if (holder)
                holder->add(AiDeleteAllDialogsEvent {});
        });
    };
    // Takes the first rows in the state's own order, without sorting: seven conversations give
    // five rows, three give three.
    for (qsizetype i = 0; i < qMin<qsizetype>(5, state.historyDialogs.size()); ++i) {
        auto *item = new AiHistoryItem(state.historyDialogs.at(i), actions);
        m_items.append(item);
        list->addWidget(item);
    }
    row->addWidget(listBox, 1);
    // Lines the list up with the request field: the personality button's width, inert.
    if (m_input) {
        auto *spacer = new QWidget;
        // Uses the size hint because the button may not have been laid out yet, so its width is
        // not reliable here.
        spacer->setFixedWidth(m_input->personalityButton()->sizeHint().width());
        spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(spacer);
    }
    // The list's 900 plus the spacer and the row's spacing of 8: a button 40 wide gives 948.
    // Without an input box there is no spacer and the limit is 900.
    m_belowContent->setMaximumWidth(900 +
                                    (m_input ? m_input->personalityButton()->sizeHint().width() + 8 : 0));
    m_below->addWidget(m_belowContent);
}

// Trims only the copy that goes into the route; the editor keeps what was typed until the
// conversation screen returns.
void AiBody::startConversation(QString request, QPlainTextEdit *editor)
{
    if (!m_services.goBranchAndPush)
        return;
    const QString location = AiDialogRouteArguments::location(std::nullopt, request.trimmed());
    // The editor is passed as a QPointer since it may be destroyed while the conversation is open.
    // A result of false, or one that is no bool at all, clears the field.
    AppErrorZone::runDetached(
        [](AiDependencies services, QString at, QPointer<QPlainTextEdit> field) -> QCoro::Task<> {
            const QVariant result = co_await services.goBranchAndPush(at);
            // A failed first question comes back with true: the text stays for another try.
            if (field && !(result.typeId() == QMetaType::Bool && result.toBool()))
                field->clear();
        }(m_services, location, QPointer<QPlainTextEdit>(editor)));
}

void AiBody::openHistory()
{
    if (!m_services.push)
        return;
    const QPointer<AiBloc> holder(m_bloc);
    // On return the bloc gets the same event that started the screen, so the page does not go on
    // resting on the state from before the visit.
    AppErrorZone::runDetached([](AiDependencies services, QPointer<AiBloc> bloc) -> QCoro::Task<> {
        co_await services.push(QStringLiteral("/ai_dialog_history"));
        if (bloc)
            bloc->add(AiInitEvent {});
    }(m_services, holder));
}

// A click that reaches the body takes the focus out of the request field. Focus held by a widget
// outside the input box is left alone.
void AiBody::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = QApplication::focusWidget(); focused && m_input && m_input->isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// Bloc and body do not exist until buildContent() runs; bloc() and body() return null before that.
AiScreen::AiScreen(AiDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("AiScreen"));
}

// The pointer is null if the content was never built or the bloc has already been deleted.
AiScreen::~AiScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *AiScreen::buildContent()
{
    // The body subscribes in its constructor, so it has to exist before AiInitEvent is added;
    // otherwise it could miss the states that follow.
    m_bloc = new AiBloc(m_services);
    m_body = new AiBody(m_services, m_bloc);
    m_bloc->add(AiInitEvent {});
    return m_body;
}
