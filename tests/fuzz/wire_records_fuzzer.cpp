// A sync reply as the service might send it: applied to a database the way a sync run applies it.
// Every kind of wire record passes through its reader, its mapper, the repairs and the save.
#include "core/data/datasource/database_data_source.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/server_data_handler.h"
#include "fuzz_support.h"
#include "support/test_support.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace {

std::shared_ptr<DatabaseDataSource> source;
std::unique_ptr<ServerDataHandler> handler;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    source = std::make_shared<DatabaseDataSource>(fuzz::scratchFolder() + QStringLiteral("/quorvel_2.db"));
    testing_support::await(source->init());
    handler = std::make_unique<ServerDataHandler>(source, std::make_shared<QVUnsecureSyncConfig>(source));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size));
    const QJsonValue reply =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    fuzz::acceptOrRefuse([&] { testing_support::await(handler->serverData(reply)); });
    // Every input starts from the same empty database.
    testing_support::await(source->clearData());
    return 0;
}
