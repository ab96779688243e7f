/*
 * Loads the document from memory, then renders and paints it band by band, so that only one band
 * image is needed at a time. The band height follows from the byte limit and the width of the
 * device's viewport. Every exit after the painter has begun ends it first, and a band that cannot
 * be allocated also aborts the job if the device is a printer.
 */
#include "features/pdf/pdf_printer.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfDocumentRenderOptions>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

PdfPrinter::Result PdfPrinter::print(const QByteArray &bytes, QPagedPaintDevice &device, qint64 bandBytes)
{
    // The document reads from the buffer while it renders, so data and buffer are declared before
    // it and outlive it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        return Result::failed;
    QPainter painter;
    if (!painter.begin(&device))
        return Result::failed;
    const QRect target = painter.viewport();
    if (target.isEmpty()) {
        painter.end();
        return Result::failed;
    }
    const qint64 rowBytes = qint64(target.width()) * 4;
    // At 4 bytes a pixel, a target 4960 wide and 7016 high takes 19840 bytes a row; 32 MB then
    // give 1691 rows and five bands, the last 252 high. The lower bound of 1 keeps the band loop
    // moving when a single row exceeds the limit.
    const int bandHeight = int(std::clamp<qint64>(bandBytes / rowBytes, 1, target.height()));
    const auto outOfMemory = [&] {
        // Stop the job rather than let blank pages come out.
        if (auto *printer = dynamic_cast<QPrinter *>(&device))
            printer->abort();
        painter.end();
        return Result::outOfMemory;
    };
    // A band the size of the first one must be possible at all before anything is sent.
    if (QImage(target.width(), bandHeight, QImage::Format_ARGB32).isNull())
        return outOfMemory();
    QImage band;
    for (int page = 0; page < document.pageCount(); ++page) {
        // `begin` already opened the first page, so only later ones ask for a new page.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return Result::failed;
        }
        for (int top = 0; top < target.height(); top += bandHeight) {
            const int height = std::min(bandHeight, target.height() - top);
            QPdfDocumentRenderOptions options;
            // The scaled size is that of the whole page; the clip rectangle then picks this band
            // out of it.
            options.setScaledSize(target.size());
            options.setScaledClipRect(QRect(0, top, target.width(), height));
            band = document.render(page, QSize(target.width(), height), options);
            if (band.isNull())
                return outOfMemory();
            // Paper white under the page, so that the job carries no transparency.
            {
                QPainter paper(&band);
                paper.setCompositionMode(QPainter::CompositionMode_DestinationOver);
                paper.fillRect(band.rect(), Qt::white);
            }
            // Every pixel is opaque by now, so the alpha byte can be ignored without converting
            // the image.
            band.reinterpretAsFormat(QImage::Format_RGB32);
            painter.drawImage(QPoint(target.left(), target.top() + top), band);
        }
    }
    painter.end();
    return Result::printed;
}
