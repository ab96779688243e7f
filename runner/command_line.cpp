/*
 * Turns the command line into UTF-8 arguments, with one implementation chosen per platform at
 * compile time.
 */
#include "runner/command_line.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#if defined(_WIN32)
#include "runner/windows_api.h"

#include <shellapi.h>
#endif

QByteArray toUtf8(const char16_t *text)
{
    if (!text)
        return {};
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // The encoder returns a lazy proxy; storing it as a QByteArray runs the conversion, so
    // `hasError` must be asked afterwards.
    QByteArray result = encoder(QStringView(text));
    return encoder.hasError() ? QByteArray() : result;
}

#if defined(_WIN32)

QByteArrayList readCommandLineArguments(int, const char *const *)
{
    QByteArrayList arguments;
    int count = 0;
    wchar_t **split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.append(toUtf8(reinterpret_cast<const char16_t *>(split[i])));
    // The pointer array and its strings are one allocation, so a single call frees both.
    LocalFree(split);
    return arguments;
}

#else

QByteArrayList readCommandLineArguments(int argc, const char *const *argv)
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoded only to make the decoder check the bytes.
        [[maybe_unused]] const QString decoded = decoder(argument);
        // A bad argument keeps its place: `a`, the byte 0xFF, `b` gives `a`, empty, `b`.
        arguments.append(decoder.hasError() ? QByteArray() : argument);
    }
    return arguments;
}

#endif
