#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/ai/ai_bloc.h"
#include "features/ai/ai_dependencies.h"

#include <QtCore/QPointer>

class AiExampleQuestionsViewer;
class AiHistoryItem;
class AiInputBox;
class AiTextButton;
class QLabel;
class QVBoxLayout;

// The start screen's content: heading, request input, example questions or the five most
// recent conversations, and the history button.
class AiBody : public QWidget
{
    Q_OBJECT

public:
    AiBody(AiDependencies services, AiBloc *bloc, QWidget *parent = nullptr);

    AiInputBox *inputBox() const { return m_input; }
    QLabel *notConfiguredNotice() const { return m_notice; }
    AiExampleQuestionsViewer *examples() const { return m_examples; }
    const QList<AiHistoryItem *> &recentItems() const { return m_items; }
    AiTextButton *historyButton() const { return m_historyButton; }

    // Starts a conversation with `request` (trimmed); keeps the text in `editor` only when the
    // conversation screen comes back with true.
    void startConversation(QString request, class QPlainTextEdit *editor);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render(const AiState &state);
    void openHistory();

    AiDependencies m_services;
    QPointer<AiBloc> m_bloc;
    AiInputBox *m_input = nullptr;
    QLabel *m_notice = nullptr;
    QVBoxLayout *m_below;
    QWidget *m_belowContent = nullptr;
    AiExampleQuestionsViewer *m_examples = nullptr;
    QList<AiHistoryItem *> m_items;
    AiTextButton *m_historyButton = nullptr;
    std::optional<AiState> m_shown;
};

// "/ai": where the user meets the assistant.
class AiScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit AiScreen(AiDependencies services, QWidget *parent = nullptr);
    ~AiScreen() override;

    AiBloc *bloc() const { return m_bloc; }
    AiBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AiDependencies m_services;
    QPointer<AiBloc> m_bloc;
    AiBody *m_body = nullptr;
};
