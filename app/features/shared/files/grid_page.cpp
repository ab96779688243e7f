/*
 * Shows a sectioned tile grid filling the whole page, with an optional paste button floating above
 * it. The constructor passes the option builders on to the grid and then fills it; later content
 * comes through setContent(). The paste button is outside the layout, so its geometry is set by
 * hand whenever it is refreshed or the page is resized. Its callbacks come from the options or,
 * failing that, from the widget environment at the first show.
 */
#include "features/shared/files/grid_page.h"

#include "core/presentation/widgets/lists/qv_grid_view.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtWidgets/QVBoxLayout>

GridPage::GridPage(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_grid(new QVGridView(this))
{
    setObjectName(QStringLiteral("GridPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    if (m_options.headerBuilder)
        m_grid->setHeaderBuilder(m_options.headerBuilder);
    if (m_options.placeholderBuilder)
        m_grid->setEmptyViewBuilder(m_options.placeholderBuilder);
    if (m_options.sectionHeaderBuilder) {
        // The grid also passes an index, which the page's builders do not take; the wrapper drops
        // it and holds its own copy of the builder.
        m_grid->setSectionHeaderBuilder([builder = m_options.sectionHeaderBuilder](
                                            const ListSection &section, int) { return builder(section); });
    }
    if (m_options.itemBuilder) {
        m_grid->setTileBuilder(
            [builder = m_options.itemBuilder](const ListItemRef &item, int) { return builder(item); });
    }
    // Either paste callback in the options counts as an answer, so showEvent() will not replace
    // the pair.
    m_pasteLayerAsked = m_options.canPaste || m_options.pasteButtonBuilder;
    setContent(m_options.isLoading, m_options.sections, m_options.items);
    refreshPasteLayer();
}

GridPage::~GridPage() = default;

void GridPage::setContent(bool isLoading, const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    m_options.isLoading = isLoading;
    m_options.sections = sections;
    m_options.items = items;
    m_grid->setList(sections, items);
}

void GridPage::refreshPasteLayer()
{
    // Both callbacks are needed: without a builder there is nothing to show, even if pasting is
    // possible.
    const bool show = m_options.canPaste && m_options.canPaste() && m_options.pasteButtonBuilder;
    if (!show) {
        // The button may be hidden from its own click: it goes once the click has been handled.
        if (m_paste) {
            m_paste->hide();
            m_paste->deleteLater();
            m_paste = nullptr;
        }
        return;
    }
    if (!m_paste) {
        m_paste = m_options.pasteButtonBuilder();
        // Setting the parent hides a widget, so it must be shown explicitly afterwards.
        m_paste->setParent(this);
        m_paste->show();
    }
    placePaste();
}

void GridPage::placePaste()
{
    if (!m_paste)
        return;
    // On a page 400 wide and 600 high with a button hint of 40, the button is 400 - 64 = 336 wide
    // and starts at y = 600 - 48 - 40 = 512. A page narrower than both margins gives width 0, not
    // a negative one.
    const int width = qMax(0, this->width() - 2 * pasteSideMargin);
    const int height = m_paste->sizeHint().height();
    m_paste->setGeometry(pasteSideMargin, this->height() - pasteBottomMargin - height, width, height);
    m_paste->raise();
}

void GridPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pasteLayerAsked)
        return;
    // Set before the lookup, so later shows do not ask again, even when the environment offers no
    // layer.
    m_pasteLayerAsked = true;
    if (const auto layer = WidgetEnvironment::of(this).gridPasteLayer) {
        // The layer may keep this callback longer than the page lives; the guarded pointer makes a
        // late call do nothing.
        PasteLayer given = layer(this, [page = QPointer<GridPage>(this)] {
            if (page)
                page->refreshPasteLayer();
        });
        m_options.canPaste = std::move(given.canPaste);
        m_options.pasteButtonBuilder = std::move(given.buttonBuilder);
        refreshPasteLayer();
    }
}

void GridPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePaste();
}
