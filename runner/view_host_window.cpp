#include "runner/view_host_window.h"

#include "runner/app_library.h"

#include <QtWidgets/QVBoxLayout>

#include <vector>

ViewHostWindow::ViewHostWindow(EngineProject project)
    : m_project(std::move(project))
{ }

ViewHostWindow::~ViewHostWindow()
{
    // The application's widgets go before the library that holds their code.
    delete m_content;
}

bool ViewHostWindow::create(const QString &title, const QPoint &origin, const QSize &size)
{
    setWindowTitle(title);
    setGeometry(QRect(origin, size));

    m_library = std::make_unique<AppLibrary>(m_project.dataFolder);
    if (!m_library->load()) {
        qWarning("Cannot load the application library: %s", qPrintable(m_library->errorString()));
        return false;
    }
    std::vector<const char *> argv;
    argv.reserve(size_t(m_project.arguments.size()));
    for (const QByteArray &argument : std::as_const(m_project.arguments))
        argv.push_back(argument.constData());
    QWidget *root = m_library->entry()(this, int(argv.size()), argv.data());
    if (!root)
        return false;
    setContent(root);
    return true;
}

void ViewHostWindow::setContent(QWidget *content)
{
    m_content = content;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    content->setFocus();
}
