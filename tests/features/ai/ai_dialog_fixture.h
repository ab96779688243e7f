/*
 * Gives the dialog tests a set of services in which the database and settings are real while
 * answers, time, navigation and file import are replaced. A test queues answers or failures in a
 * script, builds a bloc from services(), and then reads what was recorded: questions asked, files
 * imported, and locations opened or pushed. The script, the call list and the hang gate are shared
 * with each client that services() makes, so they keep working across several blocs in one test.
 */
#pragma once

#include "ai_fixture.h"
#include "core/common/localization/localization.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/ai_dialog_data_repository.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/ai/ai_client.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/ai/ai_dependencies.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <qcoro/qcorotimer.h>

#include <deque>
#include <functional>

// An answer client that answers from a script; a step may fail or never answer.
class ScriptedAiClient : public AiClient
{
public:
    // One scripted outcome. A hanging step is handled before the response is looked at, so its
    // response is never used.
    struct Step
    {
        std::optional<AiResponse> response; // none: fail
        bool hang = false;
    };
    struct Call
    {
        QList<AiMessage> history;
        QString request;
    };

    // The call is recorded before the script is looked at, so a test also sees questions that fail
    // or hang. Each call uses up one step from the front, and an empty script makes the question
    // fail.
    QCoro::Task<AiResponse> ask(QList<AiMessage> history, QString request) override
    {
        calls->append(Call { history, request });
        if (steps->empty())
            throw QVException(QStringLiteral("No answer scripted"));
        // Copied, because the pop on the next line destroys the element in the queue.
        const Step step = steps->front();
        steps->pop_front();
        if (step.hang) {
            // Answers only when released, like a reply still on its way.
            auto gate = hangGate;
            // Looks at the gate every 10 milliseconds and lets the event loop run in between.
            // Opening the gate ends the wait with an exception, not an answer. From here on only
            // the local gate pointer is used, so the coroutine can finish even if its client is
            // already gone.
            while (!*gate) {
                QTimer tick;
                tick.setSingleShot(true);
                tick.start(10);
                co_await tick;
            }
            throw QVException(QStringLiteral("aborted"));
        }
        if (!step.response)
            throw QVException(QStringLiteral("Failed to fetch response: 500 - oops"));
        co_return *step.response;
    }

    std::shared_ptr<std::deque<Step>> steps = std::make_shared<std::deque<Step>>();
    std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>();
    std::shared_ptr<bool> hangGate = std::make_shared<bool>(false);
};

// A real database, settings in a folder, a scripted client and a recording file import.
class AiDialogTest : public AiSettingsTest
{
protected:
    void SetUp() override
    {
        AiSettingsTest::SetUp();
        testing_support::await(source->init());
        QDir().mkpath(temporary());
    }

    QString temporary() const { return folder.filePath(QStringLiteral("tmp")); }

    // The callbacks keep a pointer to the fixture, so a bloc built from these services must not
    // outlive it.
    AiDependencies services()
    {
        AiDependencies result { .settings = settings,
                                .deviceSettings = deviceSettings,
                                .repository = repository,
                                .changes = changes };
        result.client = [this] {
            auto made = std::make_shared<ScriptedAiClient>();
            made->steps = script;
            made->calls = calls;
            made->hangGate = hangGate;
            return made;
        };
        result.isConfigured = [] { return true; };
        // Reads clockNow at each call, so a test can move the time between two questions.
        result.correctedNow = [this]() -> QCoro::Task<QDateTime> { co_return clockNow; };
        result.temporaryFolder = [this] { return temporary(); };
        result.importFile = [this](PlatformFileData file) -> QCoro::Task<> {
            if (failImport)
                throw QVException(QStringLiteral("import failed"));
            // The content is read during the import, because the temporary file is expected to be
            // gone once saving is done. A missing path or unreadable file is recorded with empty
            // content, which a comparison of the bytes would show.
            QFile written(file.path.value_or(QString()));
            imported.append({ file, written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray() });
            co_return;
        };
        result.pop = [this](QVariant value) { popped.append(value); };
        result.goBranchAndPush = [this](QString location) -> QCoro::Task<QVariant> {
            opened.append(location);
            co_return nextResult;
        };
        result.push = [this](QString location) -> QCoro::Task<QVariant> {
            pushed.append(location);
            co_return QVariant();
        };
        return result;
    }

    // Answers and failures are used up in the order they are queued, so a test queues one for each
    // question it asks.
    void answer(const QString &content, QStringList citations = {})
    {
        script->push_back({ AiResponse { content, std::move(citations) }, false });
    }
    void fail() { script->push_back({ std::nullopt, false }); }

    std::shared_ptr<DeviceSettings> deviceSettings =
        std::make_shared<TestDeviceSettings>(QStringLiteral("en_US"));
    // Declared before the data source, which takes its path from here; members are destroyed in
    // reverse, so the folder goes after the source.
    testing_support::TempFolder dbFolder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(dbFolder.databasePath());
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
    std::shared_ptr<AiDialogRepository> repository = std::make_shared<AiDialogDataRepository>(source);
    std::shared_ptr<std::deque<ScriptedAiClient::Step>> script =
        std::make_shared<std::deque<ScriptedAiClient::Step>>();
    std::shared_ptr<QList<ScriptedAiClient::Call>> calls = std::make_shared<QList<ScriptedAiClient::Call>>();
    std::shared_ptr<bool> hangGate = std::make_shared<bool>(false);
    QDateTime clockNow = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    bool failImport = false;
    QList<std::pair<PlatformFileData, QByteArray>> imported;
    QList<QVariant> popped;
    QStringList opened;
    QStringList pushed;
    // Returned by goBranchAndPush, so a test can choose what an opened page gives back; push
    // always returns an empty value.
    QVariant nextResult;
};
