/*
 * Turns a list type and its route arguments into the bytes of a PDF. generatePdf() loads the
 * shared fonts and logo on first use, has gatherData() collect the rows through the use case for
 * that list type, builds the HTML and hands the layout to a worker thread. Fonts and logo are kept
 * between documents, while the sources are asked for anew each time. Unreadable resources, dates
 * and view codes end in a QVException, which passes to the caller.
 */
#include "features/pdf/pdf_export_manager.h"

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/presentation/icons/icon_helper.h"
#include "features/lists/common/get_context_info_use_case.h"
#include "features/pdf/pdf_data_use_cases.h"
#include "features/pdf/pdf_document_builder.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <qcoro/qcorofuture.h>

namespace {

QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QVException(QStringLiteral("Cannot read ") + path);
    return file.readAll();
}

// Converts to local time before taking the date, since the day can differ: 23:30 UTC on 5 March is
// 01:30 on 6 March at UTC+2, so the result is the start of 6 March. startOfDay() also copes with
// days on which a clock change skips midnight.
QDateTime startOfDayOf(const QString &iso)
{
    const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(iso);
    if (!parsed)
        throw QVException(QStringLiteral("Not a date: ") + iso);
    const QDateTime local = parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toLocalTime();
    return local.date().startOfDay();
}

} // namespace

PdfExportManager::PdfExportManager(SourcesProvider sources, QString logoResource)
    : m_sources(std::move(sources))
    , m_logoResource(logoResource.isEmpty() ? QStringLiteral(":/assets/icons/app/icon_classic.svg")
                                            : std::move(logoResource))
{ }

// The flag is set last, so a throw on the way leaves it false and the next call tries again from
// the start.
QCoro::Task<> PdfExportManager::init()
{
    if (m_initialized)
        co_return;
    m_assets.logoSvg = readResource(m_logoResource);
    m_assets.iconFamily = IconHelper::fontFamily();
    QString family;
    for (const QString &name :
         { QStringLiteral(":/fonts/OpenSans-Regular.ttf"), QStringLiteral(":/fonts/OpenSans-Bold.ttf") }) {
        const int id = QFontDatabase::addApplicationFontFromData(readResource(name));
        // A font that fails to load gets the id -1, for which the family list is empty, so this
        // one test covers that case as well.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw QVException(QStringLiteral("Cannot load the font ") + name);
        // The family of the regular font names the text font. The bold file must load too, but its
        // own family name is not used.
        if (family.isEmpty())
            family = families.first();
    }
    m_assets.textFamily = family;
    m_initialized = true;
}

QCoro::Task<PdfDocumentData> PdfExportManager::gatherData(PdfListType type, QStringList arguments)
{
    const PdfExportSources sources = m_sources();
    PdfDocumentData data;
    data.listType = type;
    data.now = sources.now ? sources.now() : Clock::now();
    data.longDateFormat = sources.device->longDateFormat();
    // value(0) gives an empty string when there are no arguments, so the cases below can test it
    // without checking the size.
    const QString first = arguments.value(0);
    switch (type) {
    case PdfListType::dailyPlan: {
        // Without an argument the plan is for today, taken from data.now so that the plan's day
        // and the relative day words rest on the same clock reading.
        const QDateTime day = arguments.isEmpty() ? data.now.date().startOfDay() : startOfDayOf(first);
        data.day = day;
        GetPdfDayTasksUseCase tasks(day, sources);
        const ListItemsResult taskRows = co_await tasks.get();
        GetPdfDayProjectsUseCase projects(day, sources);
        const ListItemsResult projectRows = co_await projects.get();
        data.tasks = taskRows.activeItems;
        data.alsoAvailableTasks = taskRows.alsoAvailableItems;
        data.projects = projectRows.activeItems;
        data.alsoAvailableProjects = projectRows.alsoAvailableItems;
        // Completed tasks come first, then completed projects, in one list.
        data.completed = taskRows.completedItems + projectRows.completedItems;
        break;
    }
    case PdfListType::vornBox:
    case PdfListType::project: {
        const QString inbox = QStringLiteral("vorn_box");
        // The argument wins if there is one. Without it, vornBox falls back to "vorn_box" and
        // project to "1_step_actions".
        const QString parentUuid = !first.isEmpty() ? first
            : type == PdfListType::vornBox          ? inbox
                                                    : QStringLiteral("1_step_actions");
        // This source is optional; without it the document has no parent row, but its lists are
        // still gathered.
        if (sources.projectInfo)
            data.parent = co_await sources.projectInfo(parentUuid);
        GetPdfProjectListUseCase list(type == PdfListType::vornBox ? inbox : parentUuid, sources);
        const ListItemsResult rows = co_await list.call();
        data.tasks = rows.activeItems;
        data.alsoAvailableTasks = rows.alsoAvailableItems;
        data.completed = rows.completedItems;
        break;
    }
    case PdfListType::context: {
        const QString uuid = first.isEmpty() ? QStringLiteral("no_context") : first;
        GetContextInfoUseCase info(uuid, sources.lists.contexts);
        // When no row is found the parent stays empty and the tasks and projects are still listed.
        if (std::shared_ptr<const ContextItemInfo> row = co_await info.call()) {
            // The header row carries no memo; the document shows it.
            std::optional<QString> memo;
            // The full context is fetched only if the row says there is a memo, which saves a
            // lookup for the others.
            if (row->hasMemo)
                if (const std::optional<QVContext> context =
                        co_await sources.lists.contexts->getContext(uuid))
                    memo = context->memo;
            data.parent = row->copyWith([memo] { return memo; });
        }
        GetPdfContextTasksUseCase tasks(sources);
        // parentUuid has to be set before call(), as it is the only place where the use case is
        // told which context to list.
        tasks.parentUuid = uuid;
        const ListItemsResult taskRows = co_await tasks.call();
        GetPdfContextProjectsUseCase projects(sources);
        projects.parentUuid = uuid;
        const ListItemsResult projectRows = co_await projects.call();
        data.tasks = taskRows.activeItems;
        data.projects = projectRows.activeItems;
        data.completed = taskRows.completedItems + projectRows.completedItems;
        break;
    }
    case PdfListType::favorites: {
        GetPdfFavoriteTasksUseCase tasks(sources);
        // Only the active rows are taken, so a favourites document has no completed or
        // also-available section.
        data.tasks = (co_await tasks.call()).activeItems;
        GetPdfFavoriteProjectsUseCase projects(sources);
        data.projects = (co_await projects.call()).activeItems;
        break;
    }
    case PdfListType::timeTracker: {
        // Without a day there is nothing to sum up: timeSummary stays unset and the view type
        // keeps its default, day.
        if (arguments.isEmpty())
            break;
        const QDateTime day = startOfDayOf(first);
        static const QHash<QString, TimeTrackerViewType> views {
            { QStringLiteral("0"), TimeTrackerViewType::day },
            { QStringLiteral("1"), TimeTrackerViewType::week },
            { QStringLiteral("2"), TimeTrackerViewType::month },
        };
        // The second argument picks the span, so "1" gives the week. A missing one reads as an
        // empty string, is not in the table and throws like any other unknown code.
        const auto view = views.constFind(arguments.value(1));
        if (view == views.constEnd())
            throw QVException(QStringLiteral("Not a time-tracker view: ") + arguments.value(1));
        // Each document keeps its own view type; the manager only remembers the last one.
        data.viewType = *view;
        m_viewType = *view;
        GetPdfTimingsUsecase timings(day, *view, sources);
        data.timeSummary = co_await timings.get();
        break;
    }
    }
    co_return data;
}

// The HTML is built before the worker starts because it reads the translations on the calling
// thread. QtConcurrent::run copies the HTML and the assets, so the layout does not touch this
// object's members from the other thread.
QCoro::Task<QByteArray> PdfExportManager::generatePdf(PdfListType type, QStringList arguments)
{
    if (!m_initialized)
        co_await init();
    const PdfDocumentData data = co_await gatherData(type, std::move(arguments));
    const QString html = PdfDocumentBuilder::html(data, m_assets);
    // Laying out a long list takes a while: it runs off the UI thread.
    co_return co_await QtConcurrent::run(&PdfDocumentBuilder::render, html, m_assets);
}
