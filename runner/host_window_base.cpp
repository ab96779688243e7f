#include "runner/host_window_base.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QVBoxLayout>

HostWindowBase::HostWindowBase()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

HostWindowBase::~HostWindowBase()
{
    // A derived window has released what it made in its own destructor already; here only the base
    // part ends.
    destroy();
}

bool HostWindowBase::create(const QString &title, const QPoint &origin, const QSize &size)
{
    destroy();
    setWindowTitle(title);
    move(origin);
    resize(size);
    m_created = true;
    if (!onCreated())
        return false;
    show();
    return true;
}

void HostWindowBase::destroy()
{
    onDestroyed();
    if (m_created) {
        hide();
        m_created = false;
    }
}

void HostWindowBase::setContent(QWidget *content)
{
    m_content = content;
    layout()->addWidget(content); // makes it a child of this window
    content->setFocus();
}

void HostWindowBase::closeEvent(QCloseEvent *event)
{
    event->accept();
    destroy();
    if (m_quitWhenClosed)
        QCoreApplication::exit(0);
}
