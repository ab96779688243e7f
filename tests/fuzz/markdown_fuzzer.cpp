// The markdown viewer's input (an assistant's answer): prepared, laid out and measured.
#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/markdown_viewer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown = QString::fromUtf8(fuzz::bytes(data, size));
    fuzz::acceptOrRefuse([&] {
        MarkdownDocument::prepare(markdown);
        MarkdownViewer viewer(markdown);
        // The parity of the size picks the width: 7 bytes are measured at 320, 8 bytes at 40.
        viewer.heightForWidth(size % 2 ? 320 : 40);
        viewer.resize(360, viewer.heightForWidth(360));
        for (int number : viewer.markdownDocument()->sourceTags())
            viewer.sourceTagPoint(number);
        for (int i = 0; i < viewer.markdownDocument()->codeBlocks().size(); ++i)
            viewer.copyButtonRect(i);
        // Replaces a document that is already laid out. The count is in bytes: 9 bytes holding
        // three characters ask for 4, and left() then returns the whole text.
        viewer.setMarkdownText(markdown.left(int(size / 2)));
    });
    return 0;
}
