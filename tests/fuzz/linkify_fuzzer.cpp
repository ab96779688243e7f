// Titles and memos, from any device and of any length, split into text and links: nothing of the
// text is lost or repeated, every link is what its kind promises, and a long text takes no longer
// than a short one per character (the run's per-input timeout catches a scanner that backtracks).
#include "core/domain/util/linkifier.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    QString joined;
    for (const LinkifyElement &element : linkify(text)) {
        joined += element.text;
        switch (element.kind) {
        case LinkifyElement::Kind::text:
            fuzz::require(!element.text.isEmpty() && element.url.isEmpty());
            break;
        case LinkifyElement::Kind::url:
            fuzz::require(
                element.text.size() > 4 &&
                (element.url == element.text || element.url == QLatin1String("https://") + element.text));
            break;
        case LinkifyElement::Kind::email:
            fuzz::require(element.text.contains(QLatin1Char('@')) &&
                          element.url.startsWith(QLatin1String("mailto:")));
            break;
        case LinkifyElement::Kind::customUrl:
            fuzz::require(element.text.contains(QLatin1String("://")) && element.url == element.text);
            break;
        }
    }
    fuzz::require(joined == text);
    return 0;
}
