// The layers of the `app` library and the edges between them, read from the include lines of
// every source file. A new edge that the table does not allow fails here; the ones that existed
// when the table was written are listed in layering_baseline.txt and may only go away.
//
// QV_LAYERING_PRINT=1 prints today's exceptions in the baseline's format.

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTextStream>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString appRoot = QStringLiteral(QV_SOURCE_DIR "/app/");

// The layer of a path below app/: common, domain, data, uikit, lists, shared:<name> (a folder
// features/shared/<name>/ below the features), feature:<name> or shell.
QString layerOf(const QString &path)
{
    static const QList<std::pair<QString, QString>> prefixes {
        { QStringLiteral("core/common/"), QStringLiteral("common") },
        { QStringLiteral("core/domain/"), QStringLiteral("domain") },
        { QStringLiteral("core/data/"), QStringLiteral("data") },
        { QStringLiteral("core/presentation/"), QStringLiteral("uikit") },
        { QStringLiteral("features/lists/common/"), QStringLiteral("lists") },
        { QStringLiteral("internal/"), QStringLiteral("shell") },
    };
    for (const auto &[prefix, layer] : prefixes)
        if (path.startsWith(prefix))
            return layer;
    static const QRegularExpression shared(QStringLiteral("^features/shared/([^/]+)/"));
    if (const auto match = shared.match(path); match.hasMatch())
        return QStringLiteral("shared:") + match.captured(1);
    static const QRegularExpression feature(QStringLiteral("^features/(?:lists/)?([^/]+)/"));
    if (const auto match = feature.match(path); match.hasMatch())
        return QStringLiteral("feature:") + match.captured(1);
    return {};
}

bool edgeAllowed(const QString &from, const QString &to)
{
    if (from == to || from == QLatin1String("shell"))
        return true;
    static const QHash<QString, QSet<QString>> allowed {
        { QStringLiteral("common"), {} },
        { QStringLiteral("domain"), { QStringLiteral("common") } },
        { QStringLiteral("data"), { QStringLiteral("common"), QStringLiteral("domain") } },
        { QStringLiteral("uikit"), { QStringLiteral("common"), QStringLiteral("domain") } },
        { QStringLiteral("lists"),
          { QStringLiteral("common"), QStringLiteral("domain"), QStringLiteral("uikit") } },
    };
    const bool isFeature = from.startsWith(QLatin1String("feature:"));
    const bool isShared = from.startsWith(QLatin1String("shared:"));
    const QString key = isFeature || isShared ? QStringLiteral("lists") : from;
    const QSet<QString> targets = allowed.value(key);
    // A shared unit sits beside lists: it may use lists, and every feature may use both.
    if (isShared)
        return targets.contains(to) || to == QLatin1String("lists");
    if (isFeature)
        return targets.contains(to) || to == QLatin1String("lists") ||
            to.startsWith(QLatin1String("shared:"));
    return targets.contains(to);
}

bool isCoreLayer(const QString &layer)
{
    return layer == QLatin1String("common") || layer == QLatin1String("domain") ||
        layer == QLatin1String("data");
}

// Library headers that only the interface layers may include.
bool isInterfaceModule(const QString &header)
{
    static const QRegularExpression modules(
        QStringLiteral("^(QtWidgets|QtGui|QtSvg|QtSvgWidgets|QtMultimedia|QtMultimediaWidgets|QtPdf|"
                       "QtPdfWidgets|QtPrintSupport|QtDBus|gumbo)\\b"));
    return modules.match(header).hasMatch();
}

// Ways of finding a dependency that only the shell may use: the service locator, the providers
// of the state holders and process-wide "current" or "instance" objects. Qt's own and a few
// process-wide helpers that hold no dependency (a stateless SQL text builder, caches such as the
// image decodes and the read-scoped, per-thread local times, a worker thread, the locale's change
// signal) are not dependencies to hand in.
int locatorUses(const QString &text)
{
    static const QRegularExpression uses(QStringLiteral(
        "\\blocate<|\\blocateOnce\\(|ServiceLocator::instance\\(\\)|\\bread<[A-Z]\\w*>\\(\\)|"
        "\\b(?!LocalTimeCache::)\\w+::current\\(\\)|"
        "\\b(?!(?:ServiceLocator|SqlGenerator|ImageDecodeCache|LocalTimeCache|StripDays|GrabThread|"
        "LocalizationNotifier)::|Q[A-Z])[A-Z]\\w*::instance\\(\\)"));
    int count = 0;
    for (auto it = uses.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// The file below app/ that an include names, or an empty string for a library header. A quoted
// include is looked up next to the including file first and then below app/, as the compiler does;
// an angle-bracket include names a project file when that path exists below app/. Paths that
// leave app/ are no project file.
QString includedFile(const QString &file, QChar delimiter, const QString &header)
{
    const auto belowApp = [](const QString &path) {
        const QString clean = QDir::cleanPath(path);
        return clean.startsWith(QLatin1String("../")) ? QString() : clean;
    };
    if (delimiter == QLatin1Char('<')) {
        const QString path = belowApp(header);
        return !path.isEmpty() && QFileInfo::exists(appRoot + path) ? path : QString();
    }
    const QString nextToFile = belowApp(QFileInfo(file).path() + QLatin1Char('/') + header);
    const bool relative = header.startsWith(QLatin1String("./")) || header.startsWith(QLatin1String("../"));
    if (relative || (!nextToFile.isEmpty() && QFileInfo::exists(appRoot + nextToFile)))
        return nextToFile;
    return belowApp(header);
}

// The edges that the include lines of one file (a path below app/) add against the table.
QStringList layerFaults(const QString &file, const QString &text)
{
    QStringList edges;
    const QString from = layerOf(file);
    if (from.isEmpty())
        return edges;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"),
                                            QRegularExpression::MultilineOption);
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QChar delimiter = match.captured(1).at(0);
        const QString header = match.captured(2);
        const QString included = includedFile(file, delimiter, header);
        if (included.isEmpty()) {
            if (isCoreLayer(from) && isInterfaceModule(header))
                edges.append(QStringLiteral("edge %1 %2").arg(file, header));
            continue;
        }
        const QString to = layerOf(included);
        if (!to.isEmpty() && !edgeAllowed(from, to))
            edges.append(QStringLiteral("edge %1 %2").arg(file, header));
    }
    return edges;
}

struct Findings
{
    QStringList edges; // "edge <file> <included>"
    QHash<QString, int> locators; // file -> uses
};

Findings scan()
{
    Findings found;
    QDirIterator files(appRoot, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(appRoot.size());
        const QString from = layerOf(relative);
        if (from.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        found.edges.append(layerFaults(relative, text));
        if (from != QLatin1String("shell"))
            if (const int uses = locatorUses(text))
                found.locators.insert(relative, uses);
    }
    found.edges.sort();
    return found;
}

struct Baseline
{
    QSet<QString> edges;
    QHash<QString, int> locators;
};

Baseline readBaseline()
{
    Baseline baseline;
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/core/common/layering_baseline.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return baseline;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1String("edge ")))
            baseline.edges.insert(line);
        else if (line.startsWith(QLatin1String("locator "))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 3)
                baseline.locators.insert(parts[1], parts[2].toInt());
        }
    }
    return baseline;
}

TEST(Layering, LayersFollowTheTable)
{
    const QList<std::pair<QString, QString>> cases {
        { QStringLiteral("core/domain/model/qv_task.h"), QStringLiteral("domain") },
        { QStringLiteral("core/presentation/widgets/tap_area.h"), QStringLiteral("uikit") },
        { QStringLiteral("features/lists/common/list_page.h"), QStringLiteral("lists") },
        { QStringLiteral("features/lists/daily_plan/daily_plan_screen.h"),
          QStringLiteral("feature:daily_plan") },
        { QStringLiteral("features/settings/settings_body.h"), QStringLiteral("feature:settings") },
        { QStringLiteral("features/shared/timer/timer_ticker.h"), QStringLiteral("shared:timer") },
        { QStringLiteral("features/timer/timings_view_screen.h"), QStringLiteral("feature:timer") },
        { QStringLiteral("internal/app_routes.h"), QStringLiteral("shell") },
    };
    for (const auto &[path, layer] : cases)
        EXPECT_EQ(layerOf(path), layer) << path.toStdString();

    EXPECT_TRUE(edgeAllowed(QStringLiteral("feature:daily_plan"), QStringLiteral("lists")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("feature:daily_plan"), QStringLiteral("data")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("feature:daily_plan"), QStringLiteral("feature:settings")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("uikit"), QStringLiteral("lists")));
    EXPECT_TRUE(edgeAllowed(QStringLiteral("feature:task_view"), QStringLiteral("shared:timer")));
    EXPECT_TRUE(edgeAllowed(QStringLiteral("shared:timer"), QStringLiteral("lists")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("shared:timer"), QStringLiteral("data")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("shared:timer"), QStringLiteral("feature:timer")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("lists"), QStringLiteral("shared:timer")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("uikit"), QStringLiteral("shared:timer")));
    EXPECT_FALSE(edgeAllowed(QStringLiteral("domain"), QStringLiteral("data")));
    EXPECT_TRUE(edgeAllowed(QStringLiteral("shell"), QStringLiteral("feature:daily_plan")));
    EXPECT_EQ(locatorUses(QStringLiteral("auto &s = locate<Settings>(); AppRouter::current();")), 2);
    EXPECT_EQ(locatorUses(QStringLiteral("Settings::instance().value(); ServiceLocator::instance();")), 2);
    EXPECT_EQ(locatorUses(QStringLiteral("QCoreApplication::instance(); SqlGenerator::instance();")), 0);
    EXPECT_EQ(locatorUses(QStringLiteral("LocalTimeCache::current(); LocalTimeCache::instance();")), 0);
}

// Include lines as the scan meets them: the spelling of an include (quoted, angle brackets,
// relative to the file) must not change what it reaches.
TEST(Layering, IncludesAreReadAsTheCompilerFindsThem)
{
    const QString dailyPlan = QStringLiteral("features/lists/daily_plan/daily_plan_screen.cpp");
    const QString domain = QStringLiteral("core/domain/model/qv_task.cpp");
    struct Case
    {
        QString file;
        const char *line;
        bool refused;
    };
    const QList<Case> cases {
        { dailyPlan, "#include \"features/settings/settings_body.h\"", true },
        { dailyPlan, "#include <core/data/sql/sql_types.h>", true },
        { dailyPlan, "#include \"../../../core/data/datasource/data_source.h\"", true },
        { dailyPlan, "#include <internal/service_locator.h>", true },
        { dailyPlan, "#  include \"../../settings/settings_body.h\"", true },
        { domain, "#include <QtWidgets/QWidget>", true },
        { dailyPlan, "#include \"daily_plan_bloc.h\"", false },
        { dailyPlan, "#include \"../common/list_page.h\"", false },
        { dailyPlan, "#include <features/lists/common/list_page.h>", false },
        { dailyPlan, "#include \"core/domain/model/qv_task.h\"", false },
        { dailyPlan, "#include <QtWidgets/QWidget>", false },
        { dailyPlan, "#include <vector>", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(!layerFaults(c.file, QString::fromUtf8(c.line)).isEmpty(), c.refused)
            << c.file.toStdString() << ": " << c.line;
}

TEST(Layering, NoIncludeCrossesALayerTheTableForbids)
{
    const Findings found = scan();
    const Baseline baseline = readBaseline();
    if (qEnvironmentVariableIsSet("QV_LAYERING_PRINT")) {
        for (const QString &edge : found.edges)
            std::printf("%s\n", qPrintable(edge));
        QStringList files = found.locators.keys();
        files.sort();
        for (const QString &file : files)
            std::printf("locator %s %d\n", qPrintable(file), found.locators.value(file));
    }
    for (const QString &edge : found.edges)
        EXPECT_TRUE(baseline.edges.contains(edge)) << "new layer edge: " << edge.toStdString();
    for (auto it = found.locators.cbegin(); it != found.locators.cend(); ++it)
        EXPECT_LE(it.value(), baseline.locators.value(it.key()))
            << it.key().toStdString() << " finds dependencies through the locator, providers or a current() "
            << "object; below the shell they arrive as constructor arguments";
}

} // namespace
