#pragma once

#include <QtCore/QByteArray>

class QPagedPaintDevice;

// Prints the pages of a PDF document onto a paged device (a printer) as images at the device's
// resolution. Each page is drawn in horizontal bands of bounded size, so that memory stays small
// at any resolution (a whole A4 page at 1200 dpi is over 500 MB as one image). It works on the
// calling thread; the print screen runs it off the interface thread.
class PdfPrinter
{
public:
    enum class Result { printed, outOfMemory, failed };

    // At most this many bytes per band image.
    static constexpr qint64 defaultBandBytes = 32 * 1024 * 1024;

    // A failed band allocation aborts a printer's job, so that no blank pages come out.
    static Result print(const QByteArray &document, QPagedPaintDevice &device,
                        qint64 bandBytes = defaultBandBytes);

private:
    PdfPrinter() = delete;
};
