#include "features/pdf/pdf_printer.h"
#include "support/test_support.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

namespace {

// A document of `pages` A4 pages, each with a black bar across its top and one across its
// bottom: both must come out where they were.
QByteArray barsDocument(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        const QRect area = painter.viewport();
        painter.fillRect(QRect(0, 0, area.width(), area.height() / 10), Qt::black);
        painter.fillRect(QRect(0, area.height() * 9 / 10, area.width(), area.height() / 10), Qt::black);
    }
    painter.end();
    return bytes;
}

// How dark the image is along its middle column, at a fraction of its height.
int grayAt(const QImage &image, double fraction)
{
    return qGray(image.pixel(image.width() / 2, int(image.height() * fraction)));
}

TEST(PdfPrinter, PagesComeOutWholeAtHighResolutionBandByBand)
{
    testing_support::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/printed.pdf");
    {
        QPdfWriter device(path);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setResolution(300);
        // Small bands: every page is put together from many.
        EXPECT_EQ(PdfPrinter::print(barsDocument(3), device, 2 * 1024 * 1024), PdfPrinter::Result::printed);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument printed;
    printed.load(&buffer);
    ASSERT_EQ(printed.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QImage image = printed.render(page, QSize(210, 297));
        EXPECT_LT(grayAt(image, 0.05), 64) << page;
        EXPECT_GT(grayAt(image, 0.5), 192) << page; // the bands left no seam or offset
        EXPECT_LT(grayAt(image, 0.95), 64) << page;
    }
}

// No band fits in memory (a page wider than any image can be): nothing prints.
TEST(PdfPrinter, ABandThatCannotBeAllocatedIsReportedNotPrintedBlank)
{
    testing_support::TempFolder folder;
    QPdfWriter device(folder.path() + QStringLiteral("/huge.pdf"));
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setResolution(20'000'000);
    EXPECT_EQ(PdfPrinter::print(barsDocument(1), device), PdfPrinter::Result::outOfMemory);
}

} // namespace
