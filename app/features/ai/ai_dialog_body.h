#pragma once

#include "features/ai/ai_dependencies.h"
#include "features/ai/ai_dialog_bloc.h"

#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class AiInputBox;
class AiLoadingIndicator;
class AiQuotesViewer;
class AiSaveButton;
class AiTextButton;
class MarkdownDocument;
class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The conversation: the waiting view or the exchanges, the "New chat" button over them, and the
// input box below. It shows the state holder's state and sends it the user's events.
class AiDialogBody : public QWidget
{
    Q_OBJECT

public:
    AiDialogBody(AiDependencies services, AiDialogBloc *bloc, bool hasStoredId, QWidget *parent = nullptr);

    // The exchanges shown (they are built one per turn of the event loop).
    int shownExchangeCount() const { return int(m_entries.size()); }
    QWidget *entry(int index) const { return m_entries.value(index); }
    QScrollArea *scrollArea() const { return m_scroll; }
    AiTextButton *newChatButton() const { return m_newChat; }
    AiInputBox *inputBox() const { return m_input; }
    QLabel *notConfiguredNotice() const { return m_notice; }
    AiSaveButton *saveButton() const { return m_save; }
    AiLoadingIndicator *loadingIndicator() const { return m_loading; }
    AiQuotesViewer *quotesViewer() const { return m_quotes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render(const AiDialogState &state);
    void buildPendingEntry();
    // Starts building the answers' documents off the UI thread, all at once.
    void prepareAnswers();
    int answerWidth() const;
    QWidget *buildEntry(int index, const AiResponseData &exchange);
    // Shows the vertical scroll bar before the content outgrows the view (see the definition).
    void holdScrollBarIfNeeded();
    void placeFloating();
    void scrollToEntry(int index);
    void reportError();

    AiDependencies m_services;
    QPointer<AiDialogBloc> m_bloc;
    bool m_hasStoredId;
    QWidget *m_panel;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QWidget *m_waiting = nullptr;
    AiQuotesViewer *m_quotes = nullptr;
    QList<QWidget *> m_entries;
    // The entry made for the next exchange, until it takes its place in the next turn.
    std::unique_ptr<QWidget> m_nextEntry;
    QList<QVBoxLayout *> m_saveSlots;
    QList<AiResponseData> m_target;
    // The answers' documents in the making, by exchange as in m_target.
    struct PreparedAnswer
    {
        QString markdown;
        QFuture<std::shared_ptr<MarkdownDocument>> document;
    };
    QList<PreparedAnswer> m_prepared;
    bool m_building = false;
    QTimer *m_buildTimer;
    int m_scrollFrom = -1;
    AiSaveButton *m_save = nullptr;
    AiTextButton *m_newChat;
    AiLoadingIndicator *m_loading;
    AiInputBox *m_input = nullptr;
    QLabel *m_notice = nullptr;
    AiDialogState m_last;
    int m_clearedAtCount = 0;
};
