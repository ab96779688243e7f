/*
 * Shows the project icons as a wrapping grid on a page of the editor's frame and returns the
 * choice to the coroutine that opened it. `navigateToIconSelection` pushes the screen and waits;
 * the holder's list reaches `render`, which builds one tile per icon. A tile or the back button
 * calls the same callback, with an icon or with nothing, and the screen pops itself with the
 * icon's index as the page result. The coroutine then turns that index back into a table entry.
 * Arrow keys move the focus between tiles through an event filter.
 */
#include "features/edit/project/icon_selection_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/edit/project/icon_selection_bloc.h"
#include "features/lists/common/wrap_layout.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/icon_item.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace {

constexpr int iconBarHeight = 64;
constexpr int backIconSize = 24;
constexpr int backBoxSize = 40;
constexpr int gridSpacing = 16;
constexpr int gridMargin = 24;

} // namespace

IconSelectionBody::IconSelectionBody(IconSelectionBloc *bloc, OnChosen onChosen, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_onChosen(std::move(onChosen))
{
    QPointer<IconSelectionBody> self(this);
    auto *arrow = new DesktopIconView(DesktopIcon::of(DesktopIcons::arrowBack), backIconSize,
                                      QSize(backBoxSize, backBoxSize));
    // The colour is set through the theme follower rather than once, so the arrow keeps up with a
    // theme change.
    ThemeHolder::follow(arrow, [arrow] { arrow->setColor(ui::appColors(arrow).accentColor); });
    m_back = new TapArea(arrow);
    m_back->setHitTestBehavior(HitTestBehavior::opaque);
    m_back->setAccessibleName(translate(QStringLiteral("a11y_back")));
    m_back->setOnTap([self] {
        if (self && self->m_onChosen)
            self->m_onChosen(std::nullopt);
    });
    auto *title = new QLabel(translate(QStringLiteral("select_icon")));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto *bar = new QWidget;
    bar->setFixedHeight(iconBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    barLayout->addWidget(m_back);
    barLayout->addWidget(title, 1);
    // An empty stretch as wide as the back button balances it, so the title is centred in the bar
    // and not in the space beside the button.
    barLayout->addSpacing(m_back->sizeHint().width());

    m_grid = new QWidget;
    m_grid->setAutoFillBackground(false);
    m_gridLayout = new WrapLayout(gridSpacing, gridSpacing, m_grid);
    m_gridLayout->setContentsMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid takes the viewport's width, which makes the tiles wrap to the panel; with the
    // horizontal bar off, only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_grid);
    // The panel shows through, as behind the editor's tab pages.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);

    // Listening covers later states, and the direct call below draws the one the holder already
    // has, which may be empty.
    bloc->listen(this, [this](const IconSelectionState &state) { render(state); });
    render(bloc->state());
}

void IconSelectionBody::render(const IconSelectionState &state)
{
    // Every state rebuilds the grid from nothing. The list is cleared at once because the key
    // handling and `showEvent` read its pointers.
    qDeleteAll(m_items);
    m_items.clear();
    QPointer<IconSelectionBody> self(this);
    for (int i = 0; i < state.items.size(); ++i) {
        const ProjectIconItem item = state.items.at(i);
        auto *tile = new IconItem(item.icon, [self, item] {
            if (self && self->m_onChosen)
                self->m_onChosen(item);
        });
        tile->setToolTip(item.title);
        tile->tapArea()->setAccessibleName(item.title);
        // The tap area takes the keyboard focus, so the arrow keys arrive there and have to be
        // caught there.
        tile->tapArea()->installEventFilter(this);
        m_gridLayout->addWidget(tile);
        m_items.append(tile);
    }
    // Icons that arrive while the page is hidden get no focus here; `showEvent` gives it when the
    // page appears.
    if (!m_items.isEmpty() && isVisible())
        m_items.first()->tapArea()->setFocus(Qt::OtherFocusReason);
}

void IconSelectionBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the first icon.
    if (!m_items.isEmpty())
        m_items.first()->tapArea()->setFocus(Qt::OtherFocusReason);
}

bool IconSelectionBody::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        int index = -1;
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i)->tapArea() == watched)
                index = i;
        if (index >= 0) {
            // The row length depends on the current width, so it is counted anew as the tiles
            // level with the first one. With 8 icons wrapped at 5, Down on index 1 goes to 6,
            // while Down on index 4 would reach 9 and stays put.
            int perRow = 0;
            for (IconItem *item : std::as_const(m_items))
                perRow += item->y() == m_items.first()->y() ? 1 : 0;
            perRow = std::max(perRow, 1);
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Left:
                moveFocus(index, -1);
                // The arrow keys are consumed even when the focus cannot move, so at the edge of
                // the grid they do not go on to the tile.
                return true;
            case Qt::Key_Right:
                moveFocus(index, 1);
                return true;
            case Qt::Key_Up:
                moveFocus(index, -perRow);
                return true;
            case Qt::Key_Down:
                moveFocus(index, perRow);
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void IconSelectionBody::moveFocus(int from, int step)
{
    // Left and Right run on across row ends, since the step counts in list order; a target outside
    // the list leaves the focus where it is, without wrapping round.
    const int to = from + step;
    if (to < 0 || to >= m_items.size())
        return;
    m_items.at(to)->tapArea()->setFocus(Qt::TabFocusReason);
}

IconSelectionScreen::IconSelectionScreen(QWidget *parent)
    : QWidget(parent)
{
    m_bloc = new IconSelectionBloc;
    QPointer<IconSelectionScreen> self(this);
    m_body = new IconSelectionBody(m_bloc, [self](std::optional<ProjectIconItem> item) {
        if (self)
            self->close(std::move(item));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // Requested last, when the body is already listening, so the filled list reaches `render`.
    m_bloc->add(IconSelectionRequestData {});
}

IconSelectionScreen::~IconSelectionScreen()
{
    // The body goes first because it listens to the holder. The holder was created without a
    // parent, so the screen has to end it itself.
    delete m_body;
    if (m_bloc)
        m_bloc->dispose();
}

void IconSelectionScreen::close(std::optional<ProjectIconItem> item)
{
    EditDialogScaffold *frame = EditDialogScaffold::of(this);
    // Only the top page may pop: a second tap after this page has left the top would otherwise
    // close another page with this result.
    if (!frame || frame->topPage() != this)
        return;
    // An invalid variant stands for going back without a choice. It differs from index 0, which is
    // a valid variant and picks the first icon.
    frame->popPage(item ? QVariant(item->index) : QVariant());
}

// Gives no value when `context` is in no editor frame, when the user goes back, or when the index
// is out of range; the caller cannot tell these apart.
QCoro::Task<std::optional<ProjectIconItem>> navigateToIconSelection(QWidget *context)
{
    EditDialogScaffold *frame = EditDialogScaffold::of(context);
    if (!frame)
        co_return std::nullopt;
    const QVariant result = co_await frame->pushPage(new IconSelectionScreen);
    if (!result.isValid())
        co_return std::nullopt;
    const int index = result.toInt();
    const QList<ProjectIconItem> &icons = IconHelper::allProjectIcons();
    // The index must be a position in this table: with 40 entries, 39 gives the last icon and 40
    // gives none.
    if (index < 0 || index >= icons.size())
        co_return std::nullopt;
    co_return icons.at(index);
}
