#pragma once

#include "core/domain/ai/ai_message.h"
#include "core/domain/ai/ai_personality.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/presentation/bloc/bloc.h"
#include "features/ai/ai_dependencies.h"

#include <optional>
#include <variant>

struct AiDialogState
{
    AiPersonality currentPersonality = AiPersonality::geek;
    bool isLoading = false;
    bool isSaved = false;
    QList<AiResponseData> responseDataList;
    std::optional<QString> initialRequestString;
    int errorCounter = 0;
    // Number of failed saves to a file; every change shows an error.
    int saveFailureCounter = 0;

    bool operator==(const AiDialogState &other) const;
};

struct AiDialogInitEvent
{ };
struct AiDialogSendRequestEvent
{
    QString requestString;
};
struct AiDialogPersonalityChangedEvent
{
    AiPersonality personality = AiPersonality::geek;
};
struct AiDialogSaveToFileEvent
{ };
using AiDialogEvent = std::variant<AiDialogInitEvent, AiDialogSendRequestEvent,
                                   AiDialogPersonalityChangedEvent, AiDialogSaveToFileEvent>;

// One conversation with the assistant: asks with the whole conversation so far, renumbers the
// answer's sources, stores the conversation after every answer and saves it as a markdown file.
class AiDialogBloc : public Bloc<AiDialogEvent, AiDialogState>
{
public:
    AiDialogBloc(AiDependencies services, std::optional<qint64> internalId,
                 std::optional<QString> initialRequestString, QObject *parent = nullptr);
    ~AiDialogBloc() override;

    // Drops the answer client, which aborts a question on its way; nothing of it is stored.
    void abortRequest();

    // The file name and the shown name of a saved conversation whose first question is `question`.
    struct FileNames
    {
        QString fileName;
        QString shownName;
    };
    static FileNames fileNamesFor(const QString &question);
    // The markdown text of a saved conversation.
    static QString markdownOf(const QList<AiResponseData> &responses);

    const QList<AiMessage> &history() const { return m_history; }

protected:
    QCoro::Task<> onEvent(AiDialogEvent event) override;

private:
    QCoro::Task<> init();
    QCoro::Task<> process(QString question);
    QCoro::Task<> store(QList<AiResponseData> responses);
    QCoro::Task<> saveToFile();
    void publish(AiDialogState next);

    AiDependencies m_services;
    std::optional<qint64> m_internalId;
    std::optional<QString> m_initialRequestString;
    std::shared_ptr<AiClient> m_client;
    QList<AiMessage> m_history;
    std::optional<AiDialogData> m_stored;
    bool m_aborted = false;
};
