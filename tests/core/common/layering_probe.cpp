// The layer table is a fact of the build: a file that includes a layer its library does not link
// does not compile. Each probe is one include line compiled with the exact command the build uses
// for one of the library's own sources (read from compile_commands.json); the controls show that
// the same command compiles what the library may use, so a probe fails for the include alone.

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString sourceDir = QStringLiteral(QV_SOURCE_DIR);
const QString binaryDir = QStringLiteral(QV_BINARY_DIR);

// The arguments that compile one source of `target`, from the compiler on (the cache launcher is
// left out), without the source, the output and the dependency file.
QStringList compileArguments(const QString &target)
{
    static const QJsonArray commands = [] {
        QFile file(binaryDir + QStringLiteral("/compile_commands.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }();
    const QString marker = QStringLiteral("CMakeFiles/%1.dir/").arg(target);
    for (const auto &entry : commands) {
        const QJsonObject command = entry.toObject();
        const QStringList all = QProcess::splitCommand(command.value(QStringLiteral("command")).toString());
        const QString output = all.value(all.indexOf(QStringLiteral("-o")) + 1);
        if (!output.contains(marker) || output.contains(QLatin1String("_autogen")))
            continue;
        const QString file = command.value(QStringLiteral("file")).toString();
        QStringList arguments;
        bool compilerSeen = false;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString &argument = all.at(i);
            if (!compilerSeen) {
                compilerSeen = argument.contains(QLatin1String("clang++"));
                if (compilerSeen)
                    arguments << argument;
                continue;
            }
            if (argument == QLatin1String("-o") || argument == QLatin1String("-MF") ||
                argument == QLatin1String("-MT")) {
                ++i;
                continue;
            }
            if (argument == QLatin1String("-c") || argument == QLatin1String("-MD") || argument == file)
                continue;
            arguments << argument;
        }
        return arguments;
    }
    return {};
}

struct ProbeResult
{
    bool compiled = false;
    QString diagnostics;
};

ProbeResult compileProbe(const QString &target, const QString &includeLine)
{
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("probe.cpp"));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return { false, QStringLiteral("cannot write the probe") };
    file.write(includeLine.toUtf8() + "\nint qvProbe();\n");
    file.close();
    QStringList arguments = compileArguments(target);
    if (arguments.isEmpty())
        return { false, QStringLiteral("no compile command for ") + target };
    const QString compiler = arguments.takeFirst();
    arguments << QStringLiteral("-fsyntax-only") << probe;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(compiler, arguments);
    process.waitForFinished(120000);
    return { process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             QString::fromUtf8(process.readAll()) };
}

// The first header below a folder of app/, so that a probe names a file that exists.
QString someHeaderBelow(const QString &folder)
{
    QDirIterator it(sourceDir + QStringLiteral("/app/") + folder, { QStringLiteral("*.h") }, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList headers;
    while (it.hasNext())
        headers << QDir(sourceDir + QStringLiteral("/app")).relativeFilePath(it.next());
    headers.sort();
    return headers.value(0);
}

struct Probe
{
    const char *target;
    const char *folder; // a header, or a folder ending in '/' whose first header is included
    const char *form; // %1 is the header
    bool compiles;
};

void PrintTo(const Probe &probe, std::ostream *out)
{
    *out << probe.target << " "
         << QString::fromLatin1(probe.form).arg(QLatin1String(probe.folder)).toStdString()
         << (probe.compiles ? " compiles" : " fails");
}

class LayeringProbe : public testing::TestWithParam<Probe>
{ };

TEST_P(LayeringProbe, CompilesOnlyWhatTheLibraryLinks)
{
    const Probe probe = GetParam();
    const QString header = QString::fromLatin1(probe.folder).endsWith(QLatin1Char('/'))
        ? someHeaderBelow(QString::fromLatin1(probe.folder))
        : QString::fromLatin1(probe.folder);
    ASSERT_FALSE(header.isEmpty()) << probe.folder;
    const QString line = QString::fromLatin1(probe.form).arg(header);
    const ProbeResult result = compileProbe(QString::fromLatin1(probe.target), line);
    if (probe.compiles) {
        EXPECT_TRUE(result.compiled) << probe.target << ": " << qPrintable(line) << "\n"
                                     << qPrintable(result.diagnostics);
    } else {
        EXPECT_FALSE(result.compiled) << probe.target << " compiles " << qPrintable(line);
        // It fails for the include, not for anything else in the command.
        EXPECT_TRUE(result.diagnostics.contains(QLatin1String("file not found")) ||
                    result.diagnostics.contains(QLatin1String("is not a module of this layer")))
            << qPrintable(result.diagnostics);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, LayeringProbe,
    testing::Values(
        // A domain file and the interface modules.
        Probe { "qv_domain", "QtCore/QString", "#include <%1>", true },
        Probe { "qv_domain", "QtWidgets/QWidget", "#include <%1>", false },
        Probe { "qv_domain", "QtGui/QColor", "#include <%1>", false },
        Probe { "qv_domain", "QtDBus/QDBusConnection", "#include <%1>", false },
        Probe { "qv_data", "QtWidgets/QWidget", "#include <%1>", false },
        Probe { "qv_uikit", "QtWidgets/QWidget", "#include <%1>", true },
        Probe { "qv_uikit", "QtTest/QTest", "#include <%1>", false },
        // Upward and sideways project includes, quoted and in angle brackets.
        Probe { "qv_domain", "core/common/", "#include \"%1\"", true },
        Probe { "qv_domain", "core/data/", "#include \"%1\"", false },
        Probe { "qv_data", "core/domain/", "#include \"%1\"", true },
        Probe { "qv_data", "core/presentation/", "#include \"%1\"", false },
        Probe { "qv_uikit", "core/data/", "#include \"%1\"", false },
        Probe { "qv_uikit", "features/lists/common/", "#include \"%1\"", false },
        Probe { "qv_lists", "core/presentation/", "#include \"%1\"", true },
        Probe { "qv_lists", "features/shared/edit/", "#include \"%1\"", false },
        Probe { "qv_feature_daily_plan", "features/lists/common/", "#include \"%1\"", true },
        Probe { "qv_feature_daily_plan", "core/data/", "#include <%1>", false },
        Probe { "qv_feature_daily_plan", "core/data/", "#include \"%1\"", false },
        Probe { "qv_feature_daily_plan", "internal/service_locator.h", "#include <%1>", false },
        Probe { "qv_feature_daily_plan", "internal/service_locator.h", "#include \"%1\"", false },
        Probe { "qv_feature_daily_plan", "features/lists/project/", "#include \"%1\"", false },
        Probe { "qv_feature_daily_plan", "features/shared/edit/", "#include \"%1\"", false },
        Probe { "qv_feature_task_view", "features/shared/edit/", "#include \"%1\"", false },
        Probe { "qv_feature_task_view", "features/shared/files/", "#include \"%1\"", true },
        Probe { "qv_shell", "core/data/", "#include \"%1\"", true }));

} // namespace
