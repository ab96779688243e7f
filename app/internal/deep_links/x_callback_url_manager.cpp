/*
 * Carries out the links that other programs send. A link is parsed and sorted by its command:
 * lists and stored objects are opened, a task's completion is toggled, and what remains becomes a
 * request for the task editor. The work runs in coroutines that act on the application through the
 * injected services, and whatever needs the main screen first waits for the navigator. As the
 * manager may be destroyed during a wait, the coroutines look at a QPointer to it before they use
 * its members again.
 */
#include "internal/deep_links/x_callback_url_manager.h"

#include "core/common/qv_exception.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/deep_links/page_title_fetcher.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <qcoro/qcorotimer.h>

namespace {

Q_LOGGING_CATEGORY(lcLinks, "qv.links")

const QHash<QString, QString> &listLocations()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("open_vornbox"), QStringLiteral("/vorn_box") },
        { QStringLiteral("open_projects"), QStringLiteral("/projects") },
        { QStringLiteral("open_contexts"), QStringLiteral("/contexts") },
        { QStringLiteral("open_dailyplan"), QStringLiteral("/daily_plan") },
    };
    return table;
}

const QHash<QString, QString> &objectRoutes()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("open_project"), QStringLiteral("/project/") },
        { QStringLiteral("open_context"), QStringLiteral("/context/") },
        { QStringLiteral("open_folder"), QStringLiteral("/folder/") },
    };
    return table;
}

QCoro::Task<> sleep(int ms)
{
    // The timer lives in the coroutine frame, so it stays valid while the coroutine is suspended
    // on it.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace

XCallbackUrlManager::XCallbackUrlManager(Dependencies services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

// For callers that are no coroutines, such as signal handlers. No state is kept between links, so
// a second one can start while the first is still waiting.
void XCallbackUrlManager::handleDetached(const QString &link)
{
    AppErrorZone::runDetached(handleAppUri(link));
}

// Polls for the main screen and gives up after waitSteps looks. With 3 steps of 100 ms it looks
// after about 100, 200 and 300 ms. False means either that time ran out or that the manager is
// gone, so a caller must not touch members after it.
QCoro::Task<bool> XCallbackUrlManager::whenNavigatorReady()
{
    QPointer<XCallbackUrlManager> self(this);
    // The first look comes after the first wait.
    for (int step = 0; step < m_services.waitSteps; ++step) {
        co_await sleep(m_services.waitStepMs);
        // Must come before the next use of m_services, which is a member and gone together with
        // the manager.
        if (!self)
            co_return false;
        if (m_services.navigatorReady())
            co_return true;
    }
    qCInfo(lcLinks, "Link dropped: the main screen did not appear in time");
    co_return false;
}

// Takes the link by value, because the string the caller passed by reference may be gone once this
// coroutine is suspended.
QCoro::Task<> XCallbackUrlManager::handleAppUri(QString link)
{
    QString refusal;
    const std::optional<XCallbackUrl> url = XCallbackUrl::parse(link, &refusal);
    if (!url) {
        qCInfo(lcLinks, "Link refused: %s", qPrintable(refusal));
        co_return;
    }
    QPointer<XCallbackUrlManager> self(this);
    // The widgets are refreshed before the command runs, and the command is still carried out
    // afterwards.
    if (url->flag(QStringLiteral("isWidget")).value_or(false) && m_services.updateWidgets) {
        co_await m_services.updateWidgets();
        if (!self)
            co_return;
    }
    const QString &command = url->command;
    if (listLocations().contains(command)) {
        if (co_await whenNavigatorReady()) {
            m_services.go(listLocations().value(command));
            qCInfo(lcLinks, "Link opened: %s", qPrintable(command));
        }
        co_return;
    }
    const std::optional<QString> uuid = url->value(QStringLiteral("uuid"));
    const bool opensTask = command == QLatin1String("open_task");
    if (objectRoutes().contains(command) || opensTask) {
        // An object link without a uuid has nothing to open and ends here without a message.
        if (!uuid)
            co_return;
        // Existence is checked before waiting for the navigator, so that both outcomes, the page
        // and the message, wait for the main screen in their own branch.
        if (m_services.objectExists && !co_await m_services.objectExists(command, *uuid)) {
            if (!self)
                co_return;
            // An empty page or card would look like a stored object without content.
            qCInfo(lcLinks, "Link dropped: %s names nothing stored", qPrintable(command));
            if (co_await whenNavigatorReady() && m_services.tellNotFound)
                m_services.tellNotFound();
            co_return;
        }
        // The order matters: whenNavigatorReady() uses members, so the manager's survival is
        // tested first.
        if (!self || !co_await whenNavigatorReady())
            co_return;
        if (opensTask)
            m_services.showTaskCard(*uuid);
        else
            m_services.openObject(objectRoutes().value(command) + *uuid);
        co_return;
    }
    // Needs no main screen, so a task can be toggled without waiting for the navigator.
    if (command == QLatin1String("complete_task")) {
        if (uuid)
            co_await m_services.toggleTaskCompletion(*uuid);
        co_return;
    }
    // A command that matched nothing above is treated as a request for a new task.
    co_await addTask(*url);
}

// Turns the link's parameters into a request for the task editor. Nothing is saved here: the user
// sees the filled editor, or first a question when files come along. An unreadable date or
// attachment throws before anything is shown.
QCoro::Task<> XCallbackUrlManager::addTask(XCallbackUrl url)
{
    QPointer<XCallbackUrlManager> self(this);
    EditorRequest request;
    request.objectType = QVObjectType::task;
    request.projectUuid = url.value(QStringLiteral("projectUuid")).value_or(QStringLiteral("1_step_actions"));
    if (const std::optional<QString> title = url.value(QStringLiteral("title")))
        request.title = plainTitle(*title);
    request.isFavorite = url.flag(QStringLiteral("favorite")).value_or(false);
    request.contextUuid = url.value(QStringLiteral("contextUuid"));
    const std::optional<QString> memo = url.value(QStringLiteral("memo"));
    // Depends on the parameter being there, not on its content, so an empty memo still opens the
    // memo field.
    request.showMemo = memo.has_value();
    request.memo = memo;

    if (const std::optional<QString> endDate = url.value(QStringLiteral("endDate"))) {
        const QDateTime endTime = co_await m_services.defaultEndTime();
        if (!self)
            co_return;
        QDateTime now = m_services.now();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        // Just hour and minute of the setting count. With a setting of 18:30:45, "today" ends at
        // 18:30:00 today and "tomorrow" at 18:30:00 on the next day, also across the end of a
        // month.
        const QTime atEnd(endTime.time().hour(), endTime.time().minute());
        if (*endDate == QLatin1String("today")) {
            request.endDate = QDateTime(now.date(), atEnd);
        } else if (*endDate == QLatin1String("tomorrow")) {
            request.endDate = QDateTime(now.date().addDays(1), atEnd);
        } else {
            QDateTime parsed = QDateTime::fromString(*endDate, Qt::ISODate);
            if (!parsed.isValid())
                parsed = QDateTime::fromString(*endDate, Qt::ISODateWithMs);
            if (!parsed.isValid()) {
                qCInfo(lcLinks, "Link dropped: its endDate is neither today, tomorrow nor an ISO 8601 date");
                throw QVException(QStringLiteral(
                    "Currently we only support today, tomorrow, or a ISO8601 date time string as a value"));
            }
            // A time with a zone is moved to the local one: 22:30Z becomes 00:30 of the next day
            // where local time is two hours ahead. The default end time plays no part for such
            // dates.
            request.endDate = parsed.toLocalTime();
        }
    }

    if (const std::optional<QString> attachments = url.value(QStringLiteral("attachments")))
        request.attachments = readAttachments(*attachments);
    // Set by the parameter's presence, so an empty attachment list still shows the resources,
    // although no question about files is asked.
    request.showResources = url.parameters.contains(QStringLiteral("attachments"));

    if (request.attachments.isEmpty()) {
        if (co_await whenNavigatorReady()) {
            m_services.openTaskEditor(request);
            // Comes after opening the editor, because it waits for a visible memo field that holds
            // exactly this memo.
            co_await leadWithPageTitle(memo);
        }
        co_return;
    }
    QStringList names;
    for (const SharedAttachment &file : request.attachments)
        names.append(QFileInfo(file.path).fileName());
    // Used for the question and again for the answer, so storing is neither offered nor carried
    // out without the service.
    const bool canStore = bool(m_services.storeFiles);
    const FilesChoice choice = co_await m_services.askForFiles(names, canStore);
    if (!self)
        co_return;
    // Storing needs no main screen, whereas the task editor waits for it. Any other answer ends
    // the link without effect.
    if (choice == FilesChoice::storeOnly && canStore)
        co_await m_services.storeFiles(request.attachments);
    else if (choice == FilesChoice::createTask && co_await whenNavigatorReady()) {
        m_services.openTaskEditor(request);
        co_await leadWithPageTitle(memo);
    }
}

QCoro::Task<> XCallbackUrlManager::leadWithPageTitle(std::optional<QString> memo)
{
    if (!memo || !m_services.pageTitle || !m_services.memoEditorShown || !m_services.replaceMemo)
        co_return;
    const std::optional<QUrl> address = PageTitleFetcher::firstWebAddress(*memo);
    if (!address)
        co_return;
    QPointer<XCallbackUrlManager> self(this);
    // Nothing is fetched for a link the user has not seen the result of.
    if (!co_await m_services.memoEditorShown(*memo) || !self)
        co_return;
    const std::optional<QString> pageTitle = co_await m_services.pageTitle(*address);
    if (!self || !pageTitle)
        co_return;
    const QString lead = plainTitle(*pageTitle);
    // A title that is empty after cleaning, or that the memo already contains, adds nothing.
    if (lead.isEmpty() || memo->contains(lead))
        co_return;
    // The old memo goes along so that the receiver can find the editor that still shows it.
    m_services.replaceMemo(*memo, lead + QLatin1Char('\n') + *memo);
}

// Cleans titles that come from links and web pages, so that they read on one line and in the order
// of their characters.
QString XCallbackUrlManager::plainTitle(const QString &title)
{
    QString plain;
    plain.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        // These two ranges are Unicode's embedding, override and isolate marks, which change the
        // display order of the text around them without being visible.
        const bool reorders = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        // The control category includes tab and line breaks, which are removed and not replaced by
        // a space: "a", tab, "b" becomes "ab". Halves of surrogate pairs have another category and
        // pass through unchanged.
        if (!reorders && c.category() != QChar::Other_Control)
            plain.append(c);
    }
    return plain;
}

// Reads a JSON object whose "attachments" array holds entries with a "path" and a numeric "type".
// It is all or nothing: one bad entry throws, and the entries before it are lost as well.
QList<SharedAttachment> XCallbackUrlManager::readAttachments(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        !document.object().value(QStringLiteral("attachments")).isArray())
        throw QVException(QStringLiteral("The attachments of a link are not readable"));
    QList<SharedAttachment> files;
    for (const QJsonValue entry : document.object().value(QStringLiteral("attachments")).toArray()) {
        const QJsonValue path = entry.toObject().value(QStringLiteral("path"));
        const QJsonValue type = entry.toObject().value(QStringLiteral("type"));
        if (!path.isString() || !type.isDouble())
            throw QVException(QStringLiteral("An attachment of a link has no path or type"));
        // toInt() falls back to -1 for a number that is not whole, so 1.5 is refused just like -1
        // or 4. The bound has to grow with SharedAttachmentType, because the index is cast to it
        // below.
        const int index = type.toInt(-1);
        if (index < 0 || index > 3 || type.toDouble() != index)
            throw QVException(QStringLiteral("An attachment of a link has an unknown type"));
        const QUrl uri(path.toString(), QUrl::StrictMode);
        if (!uri.isValid() || uri.scheme() != QLatin1String("file") || !uri.host().isEmpty() ||
            uri.hasQuery() || uri.hasFragment())
            throw QVException(QStringLiteral("An attachment of a link is not a local file URI"));
        const QFileInfo file(uri.toLocalFile());
        // isFile() follows symbolic links, so a link has to be refused by its own test. Folders
        // and missing paths fail isFile().
        if (!file.isAbsolute() || file.isSymLink() || !file.isFile())
            throw QVException(QStringLiteral("An attachment of a link is not an existing regular file"));
        files.append({ file.absoluteFilePath(), SharedAttachmentType(index) });
    }
    return files;
}
