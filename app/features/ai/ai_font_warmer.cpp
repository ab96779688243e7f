/*
 * Draws a sample text once in each face of a fixed list, into an image that is thrown away, so
 * that the cost of a face's first use is paid early. schedule() makes one object, and its timer
 * calls warmNext() until the work is done. Each call takes one face off the list; the call after
 * the last face draws two icons, and the one after that stops the timer and deletes the object.
 * Two flags outside the object outlive it: one bars a second start, the other reports the end.
 */
#include "features/ai/ai_font_warmer.h"

#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <utility>

namespace {

bool started = false;
bool done = false;

} // namespace

void AiFontWarmer::schedule()
{
    // Without an application object the warmer would have no owner. `started` stays false in that
    // case, so a later call can still start the work.
    if (started || !QCoreApplication::instance())
        return;
    started = true;
    new AiFontWarmer;
}

bool AiFontWarmer::isDone()
{
    return done;
}

QList<QFont> AiFontWarmer::fonts()
{
    QList<QFont> result;
    const qreal base = MarkdownDocument::baseFontSize;
    for (const auto &[size, weight] : std::initializer_list<std::pair<qreal, int>> { { base, 400 },
                                                                                     { base, 600 },
                                                                                     { base, 700 },
                                                                                     { 15, 400 },
                                                                                     { 15, 600 },
                                                                                     { 14, 700 },
                                                                                     { 13, 400 },
                                                                                     { 13, 600 },
                                                                                     { 12, 600 },
                                                                                     { 10, 600 } })
        result.append(ui::font(size, weight));
    QFont italic = ui::font(base);
    italic.setItalic(true);
    result.append(italic);
    for (const qreal size : { MarkdownDocument::codeFontSize, base - 1 }) {
        QFont code(QStringLiteral("monospace"));
        code.setFamilies({ QStringLiteral("monospace"), QStringLiteral("Courier") });
        code.setStyleHint(QFont::Monospace);
        // setPixelSize() takes whole pixels, so a fraction is cut off: 13.5 would become 13.
        code.setPixelSize(int(size));
        result.append(code);
    }
    return result;
}

AiFontWarmer::AiFontWarmer()
    : QObject(QCoreApplication::instance())
    , m_fonts(fonts())
{
    // An interval of 0 fires once per turn of the event loop, which leaves room for input and
    // painting between two faces.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &AiFontWarmer::warmNext);
    m_timer.start();
}

void AiFontWarmer::warmNext()
{
    if (m_fonts.isEmpty() && !m_iconsWarmed) {
        // The copy button of a code card: its first drawing reads the picture and loads the
        // reader of its format.
        m_iconsWarmed = true;
        // The icons are drawn in device pixels, rounded up: at a ratio of 1.25, 15 becomes 18.75
        // and then 19.
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        const QSize pixels(int(std::ceil(15 * ratio)), int(std::ceil(15 * ratio)));
        UiIcons::paste().pixmap(pixels);
        UiIcons::done().pixmap(pixels);
        return;
    }
    if (m_fonts.isEmpty()) {
        // deleteLater() acts only in a later turn, so the timer is stopped first to keep another
        // call from coming in between.
        m_timer.stop();
        done = true;
        deleteLater();
        return;
    }
    const QFont font = m_fonts.takeFirst();
    static const QString sample =
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 THE QUICK BROWN FOX "
                       "JUMPS OVER THE LAZY DOG .,:;!?()[]{}<>\"'/|\\-_=+*&%$#@");
    const QFontMetricsF metrics(font);
    QImage image(QSize(int(metrics.horizontalAdvance(sample)) + 2, int(metrics.height()) + 2),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    // The point is the left end of the baseline, not the top corner, hence the ascent.
    painter.drawText(QPointF(1, metrics.ascent() + 1), sample);
}
