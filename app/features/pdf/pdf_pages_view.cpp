/*
 * Shows a document as one tall widget inside a scroll area and renders a page only when it has to
 * be painted. `pageRect` is the single source of the layout: `reload` takes the total height from
 * it and the paint code the place of each page. Rendered pages are cached by page number until
 * `reload` empties the cache, which also happens on every resize.
 */
#include "features/pdf/pdf_pages_view.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtWidgets/QScrollBar>

namespace {

constexpr int margin = 16;
constexpr int spacing = 16;
constexpr int maxPageWidth = 900;

} // namespace

class PdfPagesView::Pages : public QWidget
{
public:
    explicit Pages(PdfPagesView *view)
        : QWidget(view)
        , m_view(view)
    { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const int count = m_view->m_document->pageCount();
        for (int page = 0; page < count; ++page) {
            const QRect rect = m_view->pageRect(page);
            if (!rect.intersects(event->rect()))
                continue;
            // The shadow goes first, shifted by 2 pixels, so that the white page leaves only its
            // right and lower edge visible.
            painter.fillRect(rect.adjusted(2, 2, 2, 2), QColor(0, 0, 0, 40));
            painter.fillRect(rect, Qt::white); // pages render with a transparent background
            painter.drawImage(rect, m_view->pageImage(page, rect.size()));
        }
    }

private:
    PdfPagesView *m_view;
};

PdfPagesView::PdfPagesView(QPdfDocument *document, QWidget *parent)
    : QScrollArea(parent)
    , m_document(document)
    , m_pages(new Pages(this))
{
    setWidget(m_pages);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    reload();
}

void PdfPagesView::reload()
{
    m_cache.clear();
    const int count = m_document->pageCount();
    // Without pages the height is 0, as there is no last page to measure.
    const int height = count == 0 ? 0 : pageRect(count - 1).bottom() + margin;
    m_pages->resize(viewport()->width(), height);
    m_pages->update();
}

void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    reload();
}

QRect PdfPagesView::pageRect(int page) const
{
    // A viewport 1000 wide gives 968, cut to 900, and left = 50. A4 (595 x 842 points) is then
    // 1273 high, so the second page starts at 16 + 1273 + 16 = 1305.
    const int width = std::clamp(viewport()->width() - 2 * margin, 100, maxPageWidth);
    const int left = std::max(margin, (viewport()->width() - width) / 2);
    int top = margin;
    for (int i = 0; i < page; ++i) {
        const QSizeF points = m_document->pagePointSize(i);
        top += int(width * points.height() / std::max(points.width(), 1.0)) + spacing;
    }
    const QSizeF points = m_document->pagePointSize(page);
    return QRect(left, top, width, int(width * points.height() / std::max(points.width(), 1.0)));
}

QImage PdfPagesView::pageImage(int page, QSize size)
{
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels to stay sharp: a page 900 wide at ratio 2 needs 1800 pixels. The
    // cached size is compared in the same unit.
    const QSize pixels = size * ratio;
    auto cached = m_cache.constFind(page);
    if (cached != m_cache.constEnd() && cached->size() == pixels)
        return *cached;
    QImage image = m_document->render(page, pixels);
    image.setDevicePixelRatio(ratio);
    m_cache.insert(page, image);
    return image;
}
