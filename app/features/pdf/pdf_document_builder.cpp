/*
 * Turns collected list data into HTML and then paints that HTML into an A4 PDF held in memory.
 * html() runs a short-lived Writer that appends the sections in a fixed order to one string;
 * render() lays this string out with a QTextDocument and draws it page by page. The two steps
 * share the fonts and logo in PdfAssets, the image name qv-logo and the assumption that lengths
 * are in CSS pixels. Status icons are characters of an icon font, and their glyphs and colours
 * come from rowStyle().
 */
#include "features/pdf/pdf_document_builder.h"

#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QBuffer>
#include <QtCore/QUrl>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>
#include <QtSvg/QSvgRenderer>

namespace {

// These code points lie in Unicode's private use area, so they give the intended pictures only in
// the icon font that icon() selects.
constexpr char16_t openTaskGlyph = 0xE84B;
constexpr char16_t completedGlyph = 0xE84A;
constexpr char16_t skippedGlyph = 0xE83D;
constexpr char16_t completedProjectGlyph = 0xE833;
constexpr char16_t favoriteGlyph = 0xE801;
constexpr double pageMarginPoints = 56.69; // 2 cm
constexpr double logoPoints = 48.0;
// The layout measures lengths in CSS pixels (1/96 inch); the design is in points.
QString px(double points)
{
    // 12 points become 12 x 96 / 72 = 16.00px, and 20 points become 26.67px.
    return QString::number(points * 96.0 / 72.0, 'f', 2) + QStringLiteral("px");
}

QString esc(const QString &text)
{
    // Escaping must come before the line breaks are put in; the other way round, the br tags would
    // be escaped as well and printed as text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return escaped;
}

QString text(const QString &value, double size, const QColor &color, bool bold = false)
{
    // The value goes in with the last arg() call, which replaces its places in one pass. A title
    // that itself contains %1 is therefore printed as it stands.
    return QStringLiteral("<span style=\"font-size:%1pt; color:%2;%3\">%4</span>")
        .arg(size)
        .arg(color.name(), bold ? QStringLiteral(" font-weight:700;") : QString(), esc(value));
}

// Builds the HTML of one document.
class Writer
{
public:
    // Only references are kept, so data and assets must outlive the writer.
    Writer(const PdfDocumentData &data, const PdfAssets &assets)
        : m_data(data)
        , m_assets(assets)
    { }

    QString build();

private:
    QString icon(QChar glyph, const QColor &color, double size = 12) const
    {
        return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; color:%3;\">%4</span>")
            .arg(m_assets.iconFamily)
            .arg(size)
            .arg(color.name(), QString(glyph));
    }
    void paragraph(const QString &content, double top = 0, double bottom = 0, double indent = 0)
    {
        // The negative text indent cancels the left margin for the first line only. With an indent
        // of 20 points, the icon starts at 0 and wrapped lines start at 20.
        m_html +=
            QStringLiteral("<p style=\"margin-top:%1; margin-bottom:%2; margin-left:%3; text-indent:%4;\">"
                           "%5</p>\n")
                .arg(px(top), px(bottom), px(indent), px(-indent), content);
    }
    void divider()
    {
        m_html += QStringLiteral("<hr style=\"background-color:%1; margin-top:%2; margin-bottom:%2;\"/>\n")
                      .arg(PdfDocumentBuilder::regularColor.name(), px(16));
    }
    void sectionTitle(const QString &title, double bottom = 0)
    {
        paragraph(text(title, 14, PdfDocumentBuilder::accentColor), 0, bottom);
    }
    void header();
    void dailyPlan();
    void parentBlock();
    void objects(const QString &title, const QList<ListItemRef> &rows);
    void objectRow(const ListItemInfo &row);
    void timeTracking();

    const PdfDocumentData &m_data;
    const PdfAssets &m_assets;
    QString m_html;
};

QString Writer::build()
{
    // Assigning instead of appending makes build() start afresh if it is called again.
    m_html = QStringLiteral("<html><body>\n");
    header();
    // dailyPlan() dereferences the day, so the list type alone is not enough to call it.
    if (m_data.listType == PdfListType::dailyPlan && m_data.day)
        dailyPlan();
    if (m_data.parent)
        parentBlock();
    const QString also = translate(QStringLiteral("also_available_title")) + QLatin1Char(' ');
    // Empty lists may be passed freely, as objects() writes neither title nor divider for them.
    objects(translatePlural(QStringLiteral("task_count"), m_data.tasks.size()), m_data.tasks);
    objects(translatePlural(QStringLiteral("project_count"), m_data.projects.size()), m_data.projects);
    objects(also + translatePlural(QStringLiteral("task_count"), m_data.alsoAvailableTasks.size()),
            m_data.alsoAvailableTasks);
    objects(also + translatePlural(QStringLiteral("project_count"), m_data.alsoAvailableProjects.size()),
            m_data.alsoAvailableProjects);
    objects(translate(QStringLiteral("completed_title")), m_data.completed);
    // timeTracking() relies on this check, since it dereferences the summary without testing it.
    if (m_data.timeSummary && !m_data.timeSummary->periods.isEmpty())
        timeTracking();
    m_html += QStringLiteral("</body></html>\n");
    return m_html;
}

void Writer::header()
{
    QString logo;
    // The src name must match the resource that render() registers. The size is 48 x 96 / 72 = 64
    // pixels. Without a logo, the image and the gap after it are both left out.
    if (!m_assets.logoSvg.isEmpty())
        logo = QStringLiteral(
                   "<img src=\"qv-logo\" width=\"%1\" height=\"%1\" style=\"vertical-align:middle;\"/>"
                   "<span style=\"font-size:12pt;\">&#160;&#160;&#160;</span>")
                   .arg(int(logoPoints * 96.0 / 72.0));
    paragraph(logo + text(translate(QStringLiteral("quorvel")), 18, PdfDocumentBuilder::black, true));
    divider();
}

void Writer::dailyPlan()
{
    sectionTitle(translate(QStringLiteral("daily_plan_title")));
    const QDate day = m_data.day->date();
    const QDate today = m_data.now.date();
    QString title = DateTimeStringFormatter::toFormattedString(*m_data.day, m_data.longDateFormat);
    // Positive for a later day: if today is the 10th and the plan is for the 11th, the distance is
    // 1 and the title begins with the word for tomorrow. Beyond one day either way, the date
    // stands alone.
    const qint64 distance = today.daysTo(day);
    if (distance >= -1 && distance <= 1) {
        const QString word = distance == 0 ? QStringLiteral("today_title")
            : distance == 1                ? QStringLiteral("tomorrow_title")
                                           : QStringLiteral("yesterday_title");
        title = translate(word) + QStringLiteral(", ") + title;
    }
    paragraph(text(title, 16, PdfDocumentBuilder::black, true));
    divider();
}

void Writer::parentBlock()
{
    // The parent is either a project or, failing that, labelled as a context.
    const bool isProject = dynamic_cast<const ProjectItemInfo *>(m_data.parent.get()) != nullptr;
    sectionTitle(translate(isProject ? QStringLiteral("project") : QStringLiteral("context")));
    paragraph(text(m_data.parent->title, 14, PdfDocumentBuilder::black, true));
    if (m_data.parent->memo && !m_data.parent->memo->isEmpty())
        paragraph(text(*m_data.parent->memo, 14, PdfDocumentBuilder::black));
    divider();
}

void Writer::objects(const QString &title, const QList<ListItemRef> &rows)
{
    if (rows.isEmpty())
        return;
    sectionTitle(title, 16);
    // Null entries are passed over, as objectRow() takes a reference.
    for (const ListItemRef &row : rows)
        if (row)
            objectRow(*row);
    divider();
}

void Writer::objectRow(const ListItemInfo &row)
{
    const PdfRowStyle style = PdfDocumentBuilder::rowStyle(row);
    // A row can have several of these aspects at once, for example a task with dates and contexts.
    // A cast that does not apply gives null, and its lines are left out.
    const auto *task = dynamic_cast<const TaskItemInfo *>(&row);
    const auto *project = dynamic_cast<const ProjectItemInfo *>(&row);
    const auto *dates = dynamic_cast<const DatesContainerItem *>(&row);
    const auto *contexts = dynamic_cast<const ContextContainerItem *>(&row);
    // Lines of the column right of the status icon; the icon hangs in the indent of the first.
    constexpr double indent = 20; // icon 12 and 8 to its right
    QStringList lines;
    // The title is added unconditionally and first, so the loop at the end always has a line to
    // hang the status icon on.
    lines.append(text(row.title, 14, style.textColor, true));
    if (task)
        for (const auto &item : task->checklistInfoList)
            if (item)
                lines.append(
                    icon(item->completed ? completedGlyph : openTaskGlyph, style.checklistIconColor) +
                    QStringLiteral("&#160;&#160;") + text(item->title, 12, style.textColor));
    if (dates && dates->datesInfo)
        lines.append(text(dates->datesInfo->datesTitle, 12, style.textColor));
    // At most one parent line is written: the project of a task, unless the row hides it, or the
    // folder of a project.
    std::optional<LinkedObjectInfo> parent;
    if (task && task->projectInfo && !task->hideParent)
        parent = task->projectInfo;
    if (project && project->folderInfo)
        parent = project->folderInfo;
    // Finished rows lose their colours, so their parent and context icons take the done colour
    // too.
    const QColor lineIconColor =
        style.done ? PdfDocumentBuilder::doneColor : PdfDocumentBuilder::regularColor;
    if (parent)
        lines.append(icon(IconHelper::projectIconBy(parent->iconId.value_or(0)), lineIconColor) +
                     QStringLiteral("&#160;") + text(parent->title, 12, style.textColor));
    if (contexts)
        for (const LinkedObjectInfo &context : contexts->contextInfoList) {
            // A context without a uuid gets a substitute key. It is not in the table of
            // contextColor(), so the icon takes the regular colour.
            const QString uuid = context.uuid.value_or(QStringLiteral("no_context"));
            const QColor color =
                style.done ? PdfDocumentBuilder::doneColor : PdfDocumentBuilder::contextColor(uuid);
            lines.append(icon(IconHelper::contextIconBy(uuid), color) + QStringLiteral("&#160;") +
                         text(context.title, 12, style.textColor));
        }
    if (row.isFavorite)
        lines.append(icon(favoriteGlyph, style.favoriteIconColor) + QStringLiteral("&#160;") +
                     text(translate(QStringLiteral("favorite_title")), 12, style.favoriteTextColor));
    if (row.memo && !row.memo->isEmpty())
        lines.append(text(*row.memo, 14, style.textColor));

    // Each line becomes a paragraph of its own. Lines after the first get 2 points above, and the
    // last gets 16 below to separate the rows; a title standing alone is both first and last.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == lines.size() - 1;
        const QString content = first ? icon(style.statusGlyph, style.statusColor) +
                QStringLiteral("<span style=\"font-size:12pt;\">&#160;&#160;</span>") + lines.at(i)
                                      : lines.at(i);
        // Not done with paragraph(), which would apply the negative indent to later lines too and
        // pull them left under the icon. Here only the first line hangs.
        m_html +=
            QStringLiteral("<p style=\"margin-top:%1; margin-bottom:%2; margin-left:%3; text-indent:%4;\">"
                           "%5</p>\n")
                .arg(px(first ? 0 : 2), px(last ? 16 : 0), px(indent), px(first ? -indent : 0), content);
    }
}

void Writer::timeTracking()
{
    const TTSummaryData &summary = *m_data.timeSummary;
    // A view type other than day or week takes the month heading.
    const QString headerKey = m_data.viewType == TimeTrackerViewType::day
        ? QStringLiteral("time_tracked_for_day")
        : m_data.viewType == TimeTrackerViewType::week ? QStringLiteral("time_tracked_for_week")
                                                       : QStringLiteral("time_tracked_for_month");
    for (const auto &[title, rows] : summary.periods) {
        // A period without rows leaves out its heading and total as well.
        if (rows.isEmpty())
            continue;
        paragraph(text(translate(headerKey), 16, PdfDocumentBuilder::black, true));
        paragraph(text(summary.totalTitle, 20, PdfDocumentBuilder::black, true));
        divider();
        paragraph(text(title, 16, PdfDocumentBuilder::black, true), 0, 10);
        sectionTitle(translatePlural(QStringLiteral("task_count"), rows.size()), 16);
        for (const TTSummaryRow &row : rows) {
            const QChar glyph = row.completed ? completedGlyph : row.skipped ? skippedGlyph : openTaskGlyph;
            const bool hasDuration = !row.durationTitle.isEmpty();
            // The 16 points below an entry belong to its last line: to the title if there is no
            // duration, otherwise to the duration paragraph.
            paragraph(icon(glyph, PdfDocumentBuilder::regularColor) +
                          QStringLiteral("<span style=\"font-size:12pt;\">&#160;&#160;</span>") +
                          text(row.title, 14, PdfDocumentBuilder::black, true),
                      0, hasDuration ? 0 : 16, 20);
            if (hasDuration)
                paragraph(text(row.durationTitle, 14, PdfDocumentBuilder::black), 0, 16, 0);
        }
        divider();
    }
}

} // namespace

// Chooses the glyph and colours of a row from its type and state. Projects are settled first and
// return early: a completed one gets the fixed glyph, an open one its own icon in the accent
// colour. Other rows are treated as tasks, where completed wins over skipped for the glyph. A row
// that is neither gets the open glyph in the regular colour.
PdfRowStyle PdfDocumentBuilder::rowStyle(const ListItemInfo &row)
{
    PdfRowStyle style;
    style.checklistIconColor = regularColor;
    style.favoriteIconColor = favoriteColor;
    style.favoriteTextColor = black;
    if (const auto *project = dynamic_cast<const ProjectItemInfo *>(&row)) {
        style.done = project->completed;
        style.statusGlyph =
            project->completed ? QChar(completedProjectGlyph) : IconHelper::projectIconBy(project->iconId);
        style.statusColor = style.done ? doneColor : accentColor;
        style.textColor = style.done ? doneColor : black;
        return style;
    }
    const auto *task = dynamic_cast<const TaskItemInfo *>(&row);
    const bool completed = task && task->completed;
    const bool skipped = task && task->isSkipped;
    style.done = completed || skipped;
    style.statusGlyph = QChar(completed ? completedGlyph : skipped ? skippedGlyph : openTaskGlyph);
    style.textColor = style.done ? doneColor : black;
    // Being done is tested before the dates, so a completed task that was overdue is shown in the
    // done colour and not as overdue.
    if (style.done)
        style.statusColor = doneColor;
    else if (task && task->datesInfo && task->datesInfo->status == DatesStatus::overdue)
        style.statusColor = overdueColor;
    else if (task && task->datesInfo && task->datesInfo->status == DatesStatus::today)
        style.statusColor = dueTodayColor;
    else
        style.statusColor = regularColor;
    return style;
}

// Looks up the fixed colour of a built-in key. The table is built once, on the first call, and an
// unknown key gets the regular colour.
QColor PdfDocumentBuilder::contextColor(const QString &uuid)
{
    static const QHash<QString, QColor> colors {
        { QStringLiteral("priority1"), QColor(0xED, 0x55, 0x65) },
        { QStringLiteral("priority2"), QColor(0xA0, 0xD4, 0x68) },
        { QStringLiteral("priority3"), QColor(0xF6, 0xBB, 0x42) },
        { QStringLiteral("priority4"), QColor(0xAC, 0x92, 0xEC) },
        { QStringLiteral("aqua"), QColor(0x00, 0xE5, 0xFF) },
        { QStringLiteral("blue"), QColor(0x44, 0x8A, 0xFF) },
        { QStringLiteral("brown"), QColor(0x8A, 0x56, 0x45) },
        { QStringLiteral("deep_purple"), QColor(0x7C, 0x4D, 0xFF) },
        { QStringLiteral("gold"), QColor(0xFF, 0xEA, 0x00) },
        { QStringLiteral("grey"), QColor(0x9E, 0x9E, 0x9E) },
        { QStringLiteral("light_green"), QColor(0x76, 0xFF, 0x03) },
        { QStringLiteral("orange"), QColor(0xFF, 0x91, 0x00) },
        { QStringLiteral("purple"), QColor(0xE0, 0x40, 0xFB) },
        { QStringLiteral("red"), QColor(0xFF, 0x17, 0x44) },
    };
    return colors.value(uuid, regularColor);
}

QString PdfDocumentBuilder::html(const PdfDocumentData &data, const PdfAssets &assets)
{
    // The temporary Writer lives until the end of this expression, so the references it holds stay
    // valid throughout.
    return Writer(data, assets).build();
}

QByteArray PdfDocumentBuilder::render(const QString &html, const PdfAssets &assets)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block destroys the painter, document and writer before bytes is returned; the buffer
        // is declared outside because the writer needs it until then.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quorvel"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(pageMarginPoints, pageMarginPoints, pageMarginPoints, pageMarginPoints),
                        QPageLayout::Point));
        // At 288 units per inch a point is exactly 4 units. An A4 page is about 595 points wide,
        // so the area between the margins measures roughly (595 - 113) x 4 = 1928 units.
        writer.setResolution(288);
        QTextDocument document;
        // The layout takes its scale from this device. Without it, fonts and pixel lengths would
        // be measured for the screen and not for 288 units per inch.
        document.documentLayout()->setPaintDevice(&writer);
        // The writer already keeps the page margins, so the document must not add its own.
        document.setDocumentMargin(0);
        QFont font(assets.textFamily);
        font.setPointSizeF(12);
        document.setDefaultFont(font);
        if (!assets.logoSvg.isEmpty()) {
            QSvgRenderer svg(assets.logoSvg);
            // Drawn at four times the printed size so that it stays sharp.
            const int side = int(logoPoints * 288.0 / 72.0);
            // 192 pixels a side. The 64 CSS pixels in header() come to 64 x 288 / 96 = 192 units,
            // so one image pixel falls on one unit.
            QImage logo(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined contents, so it has to be cleared before the logo is
            // drawn over it.
            logo.fill(Qt::transparent);
            QPainter logoPainter(&logo);
            svg.render(&logoPainter);
            // Ends the painting before the image is handed to the document.
            logoPainter.end();
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qv-logo")), logo);
        }
        const QSizeF page(writer.width(), writer.height());
        // Giving the layout a page height is what makes it break the text into pages and
        // pageCount() meaningful.
        document.setPageSize(page);
        document.setHtml(html);
        QPainter painter;
        if (!painter.begin(&writer))
            throw QVException(QStringLiteral("The PDF document could not be written"));
        const int pages = document.pageCount();
        for (int i = 0; i < pages; ++i) {
            // The writer starts with a page already open, so a new one is needed only from the
            // second on.
            if (i > 0)
                writer.newPage();
            painter.save();
            // The document is one tall strip with page i starting at i times the page height.
            // Moving the origin up by that much brings the page to the top, and the rectangle
            // limits the drawing to it. For a height of 1000, page index 2 is shifted by -2000.
            // Saving and restoring keeps the shifts from adding up.
            painter.translate(0, -i * page.height());
            document.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
            painter.restore();
        }
        // Ending the painter completes the PDF data in the buffer, so it must happen before bytes
        // is used.
        painter.end();
    }
    return bytes;
}
