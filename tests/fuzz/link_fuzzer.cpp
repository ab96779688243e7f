// Links other programs hand over: parsed and checked; an accepted link names a known command and
// only plain identifiers, and its attachment list is read or refused with the application's own
// exception.
#include "core/presentation/deep_links/x_callback_url.h"
#include "fuzz_support.h"
#include "internal/deep_links/x_callback_url_manager.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const std::optional<XCallbackUrl> url = XCallbackUrl::parse(text);
    if (!url)
        return 0;
    fuzz::require(XCallbackUrl::commands().contains(url->command));
    for (const char *name : { "uuid", "projectUuid", "contextUuid" }) {
        if (const std::optional<QString> value = url->value(QString::fromLatin1(name)))
            fuzz::require(XCallbackUrl::isPlainSegment(*value));
    }
    url->flag(QStringLiteral("favorite"));
    if (const std::optional<QString> attachments = url->value(QStringLiteral("attachments"))) {
        fuzz::acceptOrRefuse([&] {
            for (const SharedAttachment &file : XCallbackUrlManager::readAttachments(*attachments))
                fuzz::require(!file.path.isEmpty());
        });
    }
    return 0;
}
