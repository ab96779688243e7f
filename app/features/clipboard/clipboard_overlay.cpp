/*
 * Creates, places and removes the paste pair on a page. refresh decides from the injected
 * callbacks whether the pair should exist, and place computes its position, both after a refresh
 * and when the page is resized. The overlay is a child of the page and filters its events, so it
 * needs no call for a resize.
 */
#include "features/clipboard/clipboard_overlay.h"

#include "features/clipboard/clipboard_button.h"

#include <QtCore/QEvent>

ClipboardOverlay::ClipboardOverlay(QWidget *page, Dependencies services)
    : QObject(page)
    , m_page(page)
    , m_services(std::move(services))
{
    page->installEventFilter(this);
    refresh();
}

void ClipboardOverlay::refresh()
{
    const QString location = m_services.location ? m_services.location() : QString();
    // A missing needsShow or canPaste counts as no. The clipboard is asked only after the app
    // state wants the pair.
    const bool show = m_services.needsShow && m_services.needsShow() && m_services.canPaste &&
        m_services.canPaste(location);
    if (!show) {
        // The pair may be hidden from its own click: it goes once the click has been handled.
        if (m_button) {
            m_button->hide();
            m_button->deleteLater();
            m_button = nullptr;
        }
        return;
    }
    if (!m_button) {
        m_button = new ClipboardButton(
            [this] {
                // The location is read at the time of the click, since the user may have moved on
                // after the pair was made.
                const QString where = m_services.location ? m_services.location() : QString();
                if (m_services.paste)
                    m_services.paste(m_page, where);
                if (m_services.hide)
                    m_services.hide();
            },
            [this] {
                if (m_services.clear)
                    m_services.clear();
                if (m_services.hide)
                    m_services.hide();
            },
            m_page);
        // A child added to a page that is already visible stays hidden until it is shown.
        m_button->show();
    }
    place();
}

bool ClipboardOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void ClipboardOverlay::place()
{
    if (!m_button)
        return;
    // The buttons themselves keep the margins; their shadows may reach into them.
    const QMargins shadow = ClipboardButton::shadowMargins;
    const QSize size = m_button->sizeHint();
    const int available = qMax(0, m_page->width() - 2 * sideMargin);
    const int width = qMin(size.width() - shadow.left() - shadow.right(), available);
    // Centres the buttons, not the row with its shadow margins. With a page of 400 by 800 and a
    // size hint of 224 by 76, available is 336 and width 200, so x is 32 + 68 - 12 = 88 and the
    // buttons span 100 to 300. y is 800 - 48 - 76 + 16 = 692, which puts their lower edge at 752,
    // 48 above the bottom.
    m_button->setGeometry(sideMargin + (available - width) / 2 - shadow.left(),
                          m_page->height() - bottomMargin - size.height() + shadow.bottom(),
                          width + shadow.left() + shadow.right(), size.height());
    m_button->raise();
}
