/*
 * Runs one conversation with the assistant, from the first question to the exported markdown file.
 * Events enter onEvent, which hands them to init, process or saveToFile; process asks the client,
 * adds the answer to the history and the state, then has store write the whole conversation and
 * announces the change. These steps share m_stored: while it is empty the next answer creates a
 * record, afterwards it updates that one. The work is done in coroutines, so a QPointer guard
 * tells after a wait whether the bloc still exists.
 */
#include "features/ai/ai_dialog_bloc.h"

#include "core/common/localization/localization.h"
#include "core/domain/ai/ai_client.h"
#include "core/domain/ai/citation_renumbering.h"
#include "core/domain/repository/ai_dialog_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

namespace {

// Compares question, answer and citations only. If nothing but another field of an exchange
// changed, two states would count as equal and publish would drop the update.
bool sameResponses(const QList<AiResponseData> &a, const QList<AiResponseData> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).requestString != b.at(i).requestString ||
            a.at(i).responseString != b.at(i).responseString || a.at(i).citations != b.at(i).citations)
            return false;
    return true;
}

// A name that stays a plain file name in the folder it is written to: separators, control
// characters and the characters some file systems refuse become "_", leading dots go.
QString safeFileName(QString name)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            reserved.contains(c))
            c = QLatin1Char('_');
    // Pairs of dots go before the loop strips leading ones: "..a" becomes "_a", while ".env"
    // becomes "env". The result can be empty, as for ".", and the caller has to handle that.
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

// The longest start of `name` whose UTF-8 form takes at most `maxBytes`, cut between characters.
QString withinUtf8Bytes(const QString &name, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < name.size()) {
        const bool pair =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char16_t unit = name.at(i).unicode();
        // A surrogate pair is one character of 4 bytes in UTF-8 and is taken or left as a whole.
        // With a limit of 2, "aé" gives "a": 1 byte, and the next 2 would make 3.
        const qsizetype size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += pair ? 2 : 1;
    }
    return name.left(i);
}

} // namespace

bool AiDialogState::operator==(const AiDialogState &other) const
{
    return currentPersonality == other.currentPersonality && isLoading == other.isLoading &&
        isSaved == other.isSaved && initialRequestString == other.initialRequestString &&
        errorCounter == other.errorCounter && saveFailureCounter == other.saveFailureCounter &&
        sameResponses(responseDataList, other.responseDataList);
}

AiDialogBloc::AiDialogBloc(AiDependencies services, std::optional<qint64> internalId,
                           std::optional<QString> initialRequestString, QObject *parent)
    : Bloc(AiDialogState {}, parent)
    , m_services(std::move(services))
    , m_internalId(internalId)
    , m_initialRequestString(std::move(initialRequestString))
{ }

AiDialogBloc::~AiDialogBloc() = default;

void AiDialogBloc::abortRequest()
{
    // Nothing sets the flag back, so process makes no further client after this. It is set before
    // the client goes, so that a process resumed by the drop already sees it.
    m_aborted = true;
    m_client.reset();
}

void AiDialogBloc::publish(AiDialogState next)
{
    // A state equal to the current one goes no further. Failures are counted rather than flagged,
    // so a second failure in a row, 2 against 1, still differs and reaches the listeners.
    if (!(next == state()))
        emit(std::move(next));
}

QCoro::Task<> AiDialogBloc::onEvent(AiDialogEvent event)
{
    if (std::holds_alternative<AiDialogInitEvent>(event)) {
        co_await init();
    } else if (auto *send = std::get_if<AiDialogSendRequestEvent>(&event)) {
        co_await process(send->requestString);
    } else if (auto *changed = std::get_if<AiDialogPersonalityChangedEvent>(&event)) {
        const AiPersonality personality = changed->personality;
        // The setting holds an index, which init turns back into a personality. The state follows
        // once the setting is written.
        co_await m_services.settings->setValue(AppSettingKeys::aiPersonalityIndex,
                                               AiPersonalities::indexOf(personality));
        AiDialogState next = state();
        next.currentPersonality = personality;
        publish(std::move(next));
    } else if (std::holds_alternative<AiDialogSaveToFileEvent>(event)) {
        co_await saveToFile();
    }
}

QCoro::Task<> AiDialogBloc::init()
{
    QPointer<AiDialogBloc> guard(this);
    const int index = co_await m_services.settings->value(AppSettingKeys::aiPersonalityIndex);
    if (!guard)
        co_return;
    AiDialogState next = state();
    next.currentPersonality = AiPersonalities::fromIndexOrGeek(index);
    publish(next);

    // A first question passed in wins over a stored id: with both set, the stored conversation is
    // not read.
    if (m_initialRequestString) {
        next.isLoading = true;
        next.initialRequestString = m_initialRequestString;
        publish(next);
        co_await process(*m_initialRequestString);
    } else if (m_internalId) {
        const std::optional<AiDialogData> stored =
            co_await m_services.repository->getAiDialogById(*m_internalId);
        // Without a record under this id m_stored stays empty, so a question asked then starts a
        // new conversation.
        if (!guard || !stored)
            co_return;
        m_stored = stored;
        // Each stored exchange becomes two messages, user then assistant, so that the next
        // question is asked with the reopened conversation as its context.
        for (const AiResponseData &exchange : stored->responses) {
            m_history.append(AiMessage::user(exchange.requestString));
            m_history.append(AiMessage::assistant(exchange.responseString));
        }
        next = state();
        next.responseDataList = stored->responses;
        publish(std::move(next));
    }
}

QCoro::Task<> AiDialogBloc::process(QString question)
{
    QPointer<AiDialogBloc> guard(this);
    AiDialogState loading = state();
    loading.isLoading = true;
    publish(std::move(loading));
    try {
        // The client is made at the first question and kept for the later ones.
        if (!m_client && !m_aborted)
            m_client = m_services.client();
        if (!m_client)
            co_return;
        // The call keeps its client alive; `abortRequest` drops ours, and the client aborts the
        // reply when the last owner goes.
        std::shared_ptr<AiClient> client = m_client;
        auto asking = client->ask(m_history, question);
        // Held across the wait, this copy in the coroutine's frame would keep the client alive
        // after abortRequest.
        client.reset();
        const AiResponse response = co_await std::move(asking);
        if (!guard || m_aborted || isClosed())
            co_return;
        // Question and answer enter the history together and only after success, so a failed
        // question is not sent along with the next one. The history holds the answer as received;
        // the state and the storage get what renumberCitations makes of it.
        m_history.append(AiMessage::user(question));
        m_history.append(AiMessage::assistant(response.content));
        QList<AiResponseData> responses = state().responseDataList;
        responses.append(renumberCitations(question, response));
        AiDialogState answered = state();
        answered.isLoading = false;
        answered.responseDataList = responses;
        // The answer shows before it is stored and does not wait for the write. If the write
        // throws, the answer stays in view and errorCounter still goes up.
        publish(std::move(answered));
        co_await store(std::move(responses));
        if (!guard)
            co_return;
        m_services.changes->notify(m_stored ? DataChange(QVObjectType::aiDialog, m_stored->uuid)
                                            : DataChange(QVObjectType::aiDialog));
    } catch (const std::exception &error) {
        // After abortRequest a failing call is expected and is not counted as an error.
        if (!guard || m_aborted)
            co_return;
        qWarning("A question to the assistant failed: %s", error.what());
        AiDialogState failed = state();
        failed.errorCounter += 1;
        publish(std::move(failed));
    }
    if (!guard)
        co_return;
    // Changes nothing after an answer, whose state already has isLoading off; the failure path
    // needs it.
    AiDialogState done = state();
    done.isLoading = false;
    publish(std::move(done));
}

QCoro::Task<> AiDialogBloc::store(QList<AiResponseData> responses)
{
    QPointer<AiDialogBloc> guard(this);
    // The first save gives the record its uuid here and takes its id from the repository. m_stored
    // is filled only after the write, so after a failed save the next answer tries again with all
    // exchanges so far.
    if (!m_stored) {
        const QDateTime changed = co_await m_services.correctedNow();
        const QDateTime created = co_await m_services.correctedNow();
        AiDialogData dialog(responses, created);
        dialog.uuid = newUuidV4();
        dialog.changedDate = changed;
        const qint64 id = co_await m_services.repository->saveObject(dialog);
        if (guard)
            m_stored = dialog.copyWith({ .internalId = id });
    } else {
        const QDateTime changed = co_await m_services.correctedNow();
        if (!guard)
            co_return;
        // The copy replaces m_stored only once it is written; if saveObject throws, the last
        // stored version stays.
        const AiDialogData copy = m_stored->copyWith({ .changedDate = changed, .responses = responses });
        co_await m_services.repository->saveObject(copy);
        if (guard)
            m_stored = copy;
    }
}

// Both names come from the question's first sentence: "What is Qt? Tell me more." gives
// "What_is_Qt.md" for the disk and "What is Qt.md" to show.
AiDialogBloc::FileNames AiDialogBloc::fileNamesFor(const QString &question)
{
    QString text = question.trimmed();
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[.!?]")));
    if (cut >= 0)
        text = text.left(cut).trimmed();
    text = text.left(100);
    // The cut to 100 counts UTF-16 units and can fall inside a surrogate pair; the half left at
    // the end is removed.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    // File systems take names of at most 255 bytes; CJK text and emoji take 3 or 4 bytes each.
    const QString md = QStringLiteral(".md");
    // replace works in place, so it gets a copy and the shown name keeps its spaces. Beside ".md"
    // 252 bytes remain: 100 CJK characters of 3 bytes need 300, so 84 of them stay.
    QString fileName = withinUtf8Bytes(
        safeFileName(QString(text).replace(QLatin1Char(' '), QLatin1Char('_'))), 255 - md.size());
    fileName = fileName.isEmpty() ? QStringLiteral("ai_chat.md") : fileName + md;
    return { fileName, text + QStringLiteral(".md") };
}

QString AiDialogBloc::markdownOf(const QList<AiResponseData> &responses)
{
    const QString tick = QStringLiteral("`");
    QString out;
    for (const AiResponseData &exchange : responses) {
        out += tick + translate(QStringLiteral("ai.question_title")) + tick + QLatin1Char('\n');
        out += QStringLiteral("## ") + exchange.requestString + QLatin1Char('\n');
        out += QLatin1Char('\n') + tick + translate(QStringLiteral("ai.response")) + tick + QLatin1Char('\n');
        out += exchange.responseString + QLatin1Char('\n');
        if (!exchange.citations.isEmpty()) {
            QStringList lines;
            // Sources are numbered from 1 in list order, so entry 0 prints as [1].
            for (qsizetype i = 0; i < exchange.citations.size(); ++i)
                lines.append(QLatin1Char('[') + QString::number(i + 1) + QStringLiteral("] ") +
                             exchange.citations.at(i));
            out += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
        }
        out += QStringLiteral("\n\n\n");
    }
    return out;
}

QCoro::Task<> AiDialogBloc::saveToFile()
{
    const QList<AiResponseData> responses = state().responseDataList;
    if (responses.isEmpty())
        co_return;
    QPointer<AiDialogBloc> guard(this);
    // An own reference to the notifier: the bloc may be gone when the import ends, and the change
    // is announced all the same.
    const std::shared_ptr<DataChangeNotifier> changes = m_services.changes;
    QString path;
    try {
        const FileNames names = fileNamesFor(responses.first().requestString);
        const QDir folder(m_services.temporaryFolder());
        path = folder.filePath(names.fileName);
        // The name is a plain file name; anything else would leave the folder.
        if (QFileInfo(path).absolutePath() != folder.absolutePath())
            throw QVException(QStringLiteral("The file name leaves its folder"));
        QFile file(path);
        // Writes are buffered, so an error such as a full disk may show only at the flush.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(markdownOf(responses).toUtf8()) < 0 || !file.flush())
            throw QVException(QStringLiteral("The conversation could not be written"));
        file.close();
        PlatformFileData data;
        data.fileName = names.fileName;
        data.path = path;
        data.displayFileName = names.shownName;
        // The import gets a path, not the content, so the temporary file has to last until it has
        // finished.
        co_await m_services.importFile(data);
        QFile::remove(path);
        changes->notify(DataChange(QVObjectType::resource));
    } catch (const std::exception &error) {
        qWarning("Saving a conversation failed: %s", error.what());
        // The failure is logged either way, but only a bloc that still exists can show it.
        if (guard) {
            AiDialogState failed = state();
            ++failed.saveFailureCounter;
            publish(std::move(failed));
        }
        co_return;
    }
    if (!guard)
        co_return;
    AiDialogState saved = state();
    saved.isSaved = true;
    publish(std::move(saved));
}
