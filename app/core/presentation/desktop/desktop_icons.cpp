/*
 * Turns an icon and a colour into a pixmap. svgBody supplies the shapes, svgOf puts them into a
 * complete SVG document in the wanted colour, and DesktopIcons::pixmap renders that at the
 * screen's resolution. Results are kept in one cache shared by all callers, so each combination of
 * icon, colour, size and pixel ratio is rendered once.
 */
#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace {

// 24 x 24 line drawings; "C" is replaced by the colour.
const char *svgBody(DesktopIcons::Icon icon)
{
    switch (icon) {
    case DesktopIcons::calendarMonth:
        // The outlines inherit the stroke of the root element; the group of dots turns the stroke
        // off and is filled instead.
        return R"(<rect x="3.5" y="5" width="17" height="15.5" rx="2.6"/><path d="M3.5 10h17M8 3v4M16 3v4"/>
<g fill="C" stroke="none"><circle cx="8" cy="13.6" r="1.1"/><circle cx="12" cy="13.6" r="1.1"/>
<circle cx="16" cy="13.6" r="1.1"/><circle cx="8" cy="17.2" r="1.1"/><circle cx="12" cy="17.2" r="1.1"/></g>)";
    case DesktopIcons::gridView:
        return R"(<rect x="4" y="4" width="6.8" height="6.8" rx="1.8"/><rect x="13.2" y="4" width="6.8" height="6.8" rx="1.8"/>
<rect x="4" y="13.2" width="6.8" height="6.8" rx="1.8"/><rect x="13.2" y="13.2" width="6.8" height="6.8" rx="1.8"/>)";
    case DesktopIcons::cloud:
        return R"(<path d="M7.2 19h10.3a4.2 4.2 0 0 0 .5-8.37A6.2 6.2 0 0 0 6.3 9.3 4.9 4.9 0 0 0 7.2 19z"/>)";
    case DesktopIcons::timer:
        return R"(<circle cx="12" cy="13.5" r="7.6"/><path d="M12 13.5V9.3M9.4 2.8h5.2M18.3 6.9l1.3-1.3"/>)";
    case DesktopIcons::star:
        return R"(<path d="M12 3.4 14.53 9.12 20.75 9.76 16.09 13.93 17.41 20.04 12 16.9 6.59 20.04 7.91 13.93 3.25 9.76 9.47 9.12Z"/>)";
    case DesktopIcons::menu:
        return R"(<path d="M4 7h16M4 12h16M4 17h16"/>)";
    case DesktopIcons::settings:
        // The points after the first are implicit straight lines, forming a closed gear with eight
        // teeth; the circle is its hub.
        return R"(<path d="M18.75 9.81 21.08 10.01 21.08 13.99 18.75 14.19 18.33 15.22 19.83 17.01 17.01 19.83 15.22 18.33 14.19 18.75 13.99 21.08 10.01 21.08 9.81 18.75 8.78 18.33 6.99 19.83 4.17 17.01 5.67 15.22 5.25 14.19 2.92 13.99 2.92 10.01 5.25 9.81 5.67 8.78 4.17 6.99 6.99 4.17 8.78 5.67 9.81 5.25 10.01 2.92 13.99 2.92 14.19 5.25 15.22 5.67 17.01 4.17 19.83 6.99 18.33 8.78Z"/>
<circle cx="12" cy="12" r="3"/>)";
    case DesktopIcons::archive:
        return R"(<rect x="3.5" y="4" width="17" height="4.5" rx="1.2"/><path d="M5 8.5v10A1.5 1.5 0 0 0 6.5 20h11a1.5 1.5 0 0 0 1.5-1.5v-10M10 12.5h4"/>)";
    case DesktopIcons::school:
        return R"(<path d="M2.5 9.5 12 4.5l9.5 5-9.5 5z"/><path d="M6.5 11.7v4.3c0 1.6 2.5 3.2 5.5 3.2s5.5-1.6 5.5-3.2v-4.3M21.5 9.5v5.5"/>)";
    case DesktopIcons::mail:
        return R"(<rect x="3" y="5.5" width="18" height="13" rx="2.2"/><path d="M3.6 7.3 12 13l8.4-5.7"/>)";
    case DesktopIcons::deleteBin:
        return R"(<path d="M4.5 6.5h15M9.5 6.5v-2h5v2M6.5 6.5l1 12.6a1.5 1.5 0 0 0 1.5 1.4h6a1.5 1.5 0 0 0 1.5-1.4l1-12.6M10 10.5v6M14 10.5v6"/>)";
    case DesktopIcons::insights:
        return R"(<path d="M3.5 17.5 9 12l4 3.5 7.5-7.5"/><g fill="C" stroke="none"><circle cx="3.5" cy="17.5" r="1.5"/>
<circle cx="9" cy="12" r="1.5"/><circle cx="13" cy="15.5" r="1.5"/><circle cx="20.5" cy="8" r="1.5"/></g>
<path d="M17 3.5l.6 1.4 1.4.6-1.4.6-.6 1.4-.6-1.4-1.4-.6 1.4-.6z" fill="C" stroke-width="0.8"/>)";
    case DesktopIcons::arrowBack:
        return R"(<path d="M19.5 12H5M11 5.5 4.5 12l6.5 6.5"/>)";
    case DesktopIcons::arrowForward:
        return R"(<path d="M4.5 12H19M13 5.5l6.5 6.5-6.5 6.5"/>)";
    case DesktopIcons::addCircle:
        return R"(<circle cx="12" cy="12" r="8.6"/><path d="M12 8v8M8 12h8"/>)";
    case DesktopIcons::paste: // a clipboard
        return R"(<rect x="5" y="4.5" width="14" height="17" rx="2.5"/><rect x="8.5" y="2.5" width="7" height="4" rx="1.5" fill="C"/>
<path d="M8.5 12h7M8.5 16h5"/>)";
    }
    // An icon without a case gives a document with no shapes, which renders as a fully transparent
    // pixmap.
    return "";
}

QByteArray svgOf(DesktopIcons::Icon icon, const QColor &color)
{
    // HexRgb leaves out the alpha, so the SVG is drawn opaque and pixmap applies the transparency
    // afterwards.
    const QByteArray quotedColor = '"' + color.name(QColor::HexRgb).toLatin1() + '"';
    QByteArray body(svgBody(icon));
    // The quotes are part of the search text, so only a whole attribute value of C is replaced,
    // not a letter inside path data.
    body.replace(QByteArray("\"C\""), quotedColor);
    // The shapes inherit no fill and a coloured stroke from here, so a shape that should be solid
    // has to set its own fill.
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=)") +
        quotedColor + R"( stroke-width="1.9" stroke-linecap="round" stroke-linejoin="round">)" + body +
        "</svg>";
}

} // namespace

QPixmap DesktopIcons::pixmap(Icon icon, const QColor &color, int size, qreal devicePixelRatio)
{
    // Has no lock and relies on calls from the GUI thread. Entries stay until the program ends.
    static QHash<QString, QPixmap> cache;
    // gridView in opaque #66A1FF at size 24 and ratio 1.5 has the key "1/4284916223/24/1.5". The
    // colour number includes alpha, so a faded icon has its own entry.
    const QString key =
        QStringLiteral("%1/%2/%3/%4").arg(int(icon)).arg(color.rgba()).arg(size).arg(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // Size 24 at ratio 1.25 gives 30 device pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap result(pixels, pixels);
    // A new pixmap has undefined content, so it must be cleared before drawing.
    result.fill(Qt::transparent);
    QSvgRenderer renderer(svgOf(icon, color));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // The painter must let go of the pixmap before it is drawn into another one or replaced.
    painter.end();
    // Translucent colours are applied to the drawing as a whole.
    if (color.alpha() < 255) {
        // Fading the finished drawing keeps the opacity even; with a translucent stroke and fill,
        // places where shapes overlap would come out denser.
        QPixmap faded(pixels, pixels);
        faded.fill(Qt::transparent);
        QPainter fader(&faded);
        fader.setOpacity(color.alphaF());
        fader.drawPixmap(0, 0, result);
        fader.end();
        result = faded;
    }
    // Set only after drawing. Set earlier, it would make the painters work in logical units, and
    // the rectangle given in device pixels would be too large.
    result.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, result);
    return result;
}
