#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel 2"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION_TEXT));

    EngineProject project;
    project.dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        project.arguments.append(arguments.at(i).toUtf8());

    // 70% x 80% of the primary screen, centred.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(int(screen.width() * 0.7), int(screen.height() * 0.8));
    const QPoint origin(screen.x() + (screen.width() - size.width()) / 2,
                        screen.y() + (screen.height() - size.height()) / 2);

    ViewHostWindow window(std::move(project));
    if (!window.create(QStringLiteral("Quorvel 2"), origin, size))
        return 1;
    window.show();
    return QApplication::exec();
}
