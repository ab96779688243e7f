/*
 * Shows import progress in an overlay that is positioned by hand inside its parent. Reports update
 * the label and the bar at once, but a single-shot timer delays the first appearance, so an import
 * that finishes sooner is never shown. While visible, the view is placed again on each report and
 * parent resize.
 */
#include "features/file_drop/file_import_progress_view.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <algorithm>

FileImportProgressView::FileImportProgressView(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel)
    , m_bar(new QProgressBar)
    , m_delay(new QTimer(this))
{
    setObjectName(QStringLiteral("fileImportProgress"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#fileImportProgress { background: rgba(20, 20, 20, 220); border-radius: 8px; }"
                       "QLabel { color: white; }"));
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(120);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_bar);
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, [this] {
        place();
        show();
        raise();
    });
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void FileImportProgressView::report(const FileImportProgress &progress)
{
    if (progress.finished) {
        m_delay->stop();
        hide();
        return;
    }
    // The index counts from 0: for index 1 of 5 the label reads "2 / 5" while the bar stands at 1,
    // the files already done.
    m_label->setText(
        QStringLiteral("%1   %2 / %3").arg(progress.fileName).arg(progress.index + 1).arg(progress.count));
    m_bar->setRange(0, progress.count);
    m_bar->setValue(progress.index);
    // A running timer is left alone; restarting it on each report would put off the view for as
    // long as reports come faster than the delay.
    if (isVisible())
        place();
    else if (!m_delay->isActive())
        m_delay->start(showDelayMs);
}

QString FileImportProgressView::text() const
{
    return m_label->text();
}

bool FileImportProgressView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    return false;
}

void FileImportProgressView::place()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;
    // A host 400 wide gives 368, which leaves 16 on each side; from 512 up the width stays 480.
    const int width = std::min(480, host->width() - 32);
    resize(width, sizeHint().height());
    move(16, host->height() - height() - 40);
}
