// Printing a ten-page list at 1200 dpi: the peak memory of the print path (resident set high-water
// mark above the level before the job) and its time. "Banded" is the program's way (PdfPrinter);
// "WholePage" renders each page as one image, as the printing did before, for comparison. The
// printer writes a PDF file into a temporary folder.
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "features/pdf/pdf_document_builder.h"
#include "features/pdf/pdf_export_manager.h"
#include "features/pdf/pdf_printer.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

// Builds one PDF of task rows, then times printing the same bytes through either of two paths
// while reading the process's memory figures from /proc. The rows are rendered with shared assets,
// their number is tuned to the wanted page count, and a template flag picks the print path at
// compile time. Assets and document are function-local statics, so whichever variant runs first
// builds them, ahead of its timed loop. Inside the loop the peak mark must be lowered and the base
// level read before printing starts.
constexpr int kPages = 10;
constexpr int kDpi = 1200;

PdfAssets &assets()
{
    static PdfAssets value = [] {
        PdfExportManager manager({});
        QCoro::waitFor(manager.init());
        return manager.assets();
    }();
    return value;
}

int pageCount(const QByteArray &bytes)
{
    // QBuffer wants a non-const array, hence the copy, which shares its bytes with the original.
    // Array and buffer are declared before the document so that they outlive it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

QByteArray listOf(int tasks)
{
    PdfDocumentData data;
    data.listType = PdfListType::project;
    data.now = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    auto parent = std::make_shared<ProjectItemInfo>();
    parent->title = QStringLiteral("A project");
    data.parent = parent;
    for (int i = 0; i < tasks; ++i) {
        auto row = std::make_shared<TaskItemInfo>();
        row->uuid = QStringLiteral("task-%1").arg(i);
        row->title = QStringLiteral("Task number %1 with a title of usual length").arg(i);
        row->datesInfo =
            DatesInfo { .datesTitle = QStringLiteral("Due 5 Mar, 18:00"), .status = DatesStatus::other };
        data.tasks.append(row);
    }
    return PdfDocumentBuilder::render(PdfDocumentBuilder::html(data, assets()), assets());
}

// A list of exactly ten pages.
const QByteArray &tenPages()
{
    static const QByteArray bytes = [] {
        // Coarse steps up, then single steps down: if 90 rows gave nine pages and 100 gave eleven,
        // 99, 98 and so on would be rendered until ten remain.
        int tasks = 50;
        QByteArray document = listOf(tasks);
        while (pageCount(document) < kPages)
            document = listOf(tasks += 10);
        while (pageCount(document) > kPages)
            document = listOf(--tasks);
        return document;
    }();
    return bytes;
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   2048 kB" loses the field name and the padding, then splits at the
    // space to give 2048; a missing field gives 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Resets the resident high-water mark to the current resident size.
void resetPeak()
{
    // The mark covers the whole process, so an earlier iteration's peak would otherwise hide a
    // smaller later one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void configure(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(kDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
}

void wholePages(const QByteArray &bytes, QPrinter &printer)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QPainter painter(&printer);
    // With the full page set, this is the entire A4 sheet: roughly 9,900 by 14,000 pixels at 1200
    // dpi, or about 550 MB per image at four bytes a pixel.
    const QRect target = painter.viewport();
    for (int page = 0; page < document.pageCount(); ++page) {
        // Starting the painter already opens the first page, so ten pages need nine breaks.
        if (page > 0)
            printer.newPage();
        painter.drawImage(target, document.render(page, target.size()));
    }
}

template<bool banded> void BM_PrintTenPages(benchmark::State &state)
{
    const QByteArray &document = tenPages();
    QTemporaryDir folder;
    qint64 peakKb = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        configure(printer, folder.filePath(QStringLiteral("printed.pdf")));
        resetPeak();
        const qint64 before = statusKb("VmRSS:");
        if constexpr (banded)
            PdfPrinter::print(document, printer);
        else
            wholePages(document, printer);
        // Keeps the worst iteration, not the mean: 200,000 kB before and 302,400 kB at the peak
        // count as 102,400 kB, shown as 100 MB.
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
    }
    state.counters["pages"] = pageCount(document);
    state.counters["peak_MB"] = double(peakKb) / 1024;
}

} // namespace

BENCHMARK(BM_PrintTenPages<true>)
    ->Name("BM_PrintTenPages/Banded")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PrintTenPages<false>)
    ->Name("BM_PrintTenPages/WholePage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char **argv)
{
    SystemTimeZone::pin();
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
