/*
 * Shows one row of the side-bar tree and turns taps, hovers, drags and drops on it into actions.
 * The row wraps a drag target, which wraps a context menu region, which wraps the content widget;
 * the content paints and sorts out taps, while the row deals with dragging. Drops are checked with
 * ParentValidator and then posted as events to the holder or the file drop bloc, so the row
 * changes no data itself. File folder rows can also take dropped files and be picked up by a long
 * press. Callbacks hold the row through a QPointer, because rows can vanish while a check or a
 * drag is under way.
 */
#include "features/navigation_tree_view/navigation_tree_view_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/qv_drag_target_locator.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view_menus.h"
#include "features/shared/file_drop/file_drop_bloc.h"
#include "features/shared/files/parent_validator.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtSvg/QSvgRenderer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Horizontally the title starts at 26 + 2 + 14 + 12 = 54 pixels; titleLines, titleRect and
// paintEvent each derive their positions from these values and have to stay in step.
constexpr int leftPadding = 26;
constexpr int rightPadding = 12;
constexpr int verticalPadding = 6;
constexpr int glyphSize = 14;
constexpr int glyphSpace = 2;
constexpr int glyphToTitle = 12;
constexpr int maxTitleLines = 3;
// The first byte is the alpha: 0x29 is 41 of 255, about 16 percent, so the background shows
// through.
const QColor selectionColor = QColor::fromRgba(0x2966A1FF);

ParentValidatorData targetOf(const TreeItemData &item)
{
    return { item.uuid, item.objectType, item.fileFolderType };
}

// The object kind a dragged row moves as; a row of another class moves as a context.
QVObjectType movedKind(const ListItemInfo &row)
{
    if (const std::optional<ParentValidatorRow> described = ParentValidatorRow::fromRow(row))
        return described->objectType;
    return QVObjectType::context;
}

// Compares by the row's class; a row that is none of the three item classes matches no kind.
bool matchesKind(const ListItemInfo &row, QVFileFolderType type)
{
    switch (type) {
    case QVFileFolderType::file:
        return dynamic_cast<const FileItemInfo *>(&row) != nullptr;
    case QVFileFolderType::audio:
        return dynamic_cast<const AudioItemInfo *>(&row) != nullptr;
    case QVFileFolderType::media:
        return dynamic_cast<const ImageItemInfo *>(&row) != nullptr;
    }
    return false;
}

} // namespace

// m_item is a copy of the node's data taken at construction, while expansion and children are read
// from the node itself. Its initialiser reads m_node, since the parameter has been moved from, so
// m_node has to be declared before m_item.
NavigationTreeViewItem::NavigationTreeViewItem(TreeItemNodePtr node, bool selected,
                                               std::function<void()> expansionAction,
                                               std::function<void()> openAction, NavigationTreeViewBloc *bloc,
                                               QWidget *parent)
    : QWidget(parent)
    , m_node(std::move(node))
    , m_item(m_node->data().value_or(TreeItemData {}))
    , m_selected(selected)
    , m_expansionAction(std::move(expansionAction))
    , m_openAction(std::move(openAction))
    , m_bloc(bloc)
    , m_hoverTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("NavigationTreeViewItem"));
    m_hoverTimer->setSingleShot(true);
    m_hoverTimer->setInterval(hoverExpansionMs);
    connect(m_hoverTimer, &QTimer::timeout, this, [this] {
        // A refused drag never tells the row that it left: it must still be over the row.
        if (!m_highlight && !rect().contains(mapFromGlobal(QCursor::pos())))
            return;
        // The row may have been expanded in some other way while the timer ran.
        if (m_expansionAction && !isExpanded())
            m_expansionAction();
    });

    m_content = new NavigationTreeViewItemContent(m_item, selected);
    // A selected row gets an empty action, so tapping it does not open its screen again.
    const std::function<void()> open = m_selected ? std::function<void()>() : m_openAction;
    // Where the row can expand, a tap beside the title is left unhandled by the content and
    // travels on; otherwise it opens the row just as the title does.
    m_content->setTapActions(open, m_expansionAction ? std::function<void()>() : open);
    // The row stays highlighted for as long as its menu is open, which shows what the menu refers
    // to.
    m_menu = new QVContextMenuRegion(m_content, NavigationTreeViewMenus::buildMenuItems(m_item, bloc, this),
                                     [self = QPointer(this)](bool isOpen) {
                                         if (self)
                                             self->setHighlight(isOpen);
                                     });
    QPointer<NavigationTreeViewItem> self(this);
    m_dragTarget = new QVDragTarget(
        m_menu,
        [self](QVDragData data) -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            co_return co_await self->willAccept(std::move(data));
        },
        [self](const QVDragData &data) {
            if (self)
                self->accept(data);
        },
        [self] {
            if (!self)
                return;
            // Leaving also stops the countdown, so a drag that merely crosses the row does not
            // expand it.
            self->cancelHoverTimer();
            self->setHighlight(false);
        });
    m_dragTarget->setObjectName(m_item.uuid);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dragTarget);

    if (m_item.objectType == QVObjectType::fileFolder) {
        QVFileDropTarget::attach(
            this,
            { .onDragEnter = [self](QVFileDropData data) -> QCoro::Task<std::optional<bool>> {
                 if (!self)
                     co_return false;
                 co_return co_await self->filesEnter(std::move(data));
             },
              .onDrop =
                  [self](QVFileDropData data) {
                      if (self)
                          self->filesDropped(std::move(data));
                  },
              .onDragLeave =
                  [self] {
                      if (!self)
                          return;
                      self->cancelHoverTimer();
                      self->setHighlight(false);
                  } });
        // The timer exists for file folder rows only. eventFilter uses it without a null check,
        // which holds because the filter is installed on the content right here.
        m_pressTimer = new QTimer(this);
        m_pressTimer->setSingleShot(true);
        m_pressTimer->setInterval(dragDelayMs);
        // The long press only arms the drag; it starts with the next move while the button is
        // down.
        connect(m_pressTimer, &QTimer::timeout, this, [this] { m_dragArmed = true; });
        m_content->installEventFilter(this);
    }
}

NavigationTreeViewItem::~NavigationTreeViewItem()
{
    // Ending an open drag here still sends the drop and the leave to the current target, so the
    // target learns that the drag is over.
    if (m_dragging)
        dragEnded();
    // The dragged picture is a child of the window, not of the row, so Qt would not delete it
    // along with the row.
    delete m_feedback;
}

QList<TreeItemData> NavigationTreeViewItem::children() const
{
    QList<TreeItemData> result;
    // Children of another node class, or without data, are left out.
    for (const NodePtr &child : m_node->childrenAsList())
        if (const auto *typed = dynamic_cast<const TreeItemNode *>(child.get()); typed && typed->data())
            result.append(*typed->data());
    return result;
}

bool NavigationTreeViewItem::isExpanded() const
{
    return m_node->isExpanded();
}

bool NavigationTreeViewItem::isHoverExpansionPending() const
{
    return m_hoverTimer->isActive();
}

void NavigationTreeViewItem::setHighlight(bool highlight)
{
    m_highlight = highlight;
    m_content->setHighlighted(highlight);
}

void NavigationTreeViewItem::startHoverTimer()
{
    // Starting a running QTimer restarts it, so the full delay counts from the latest call.
    m_hoverTimer->start();
}

void NavigationTreeViewItem::cancelHoverTimer()
{
    m_hoverTimer->stop();
}

// Tells whether hovering with the dragged row should open this one. It is only a guess at whether
// something useful lies inside; willAccept asks the validator about the drop itself.
bool NavigationTreeViewItem::expandsFor(const ListItemInfo &dragged) const
{
    const QList<TreeItemData> kids = children();
    const auto anyChild = [&kids](QVObjectType type) {
        return std::any_of(kids.begin(), kids.end(),
                           [type](const TreeItemData &kid) { return kid.objectType == type; });
    };
    switch (m_item.objectType) {
    case QVObjectType::context:
        // Needs no children, unlike the folder cases. The rows with the uuids "priority" and
        // "color" are excluded.
        return m_item.uuid != u"priority" && m_item.uuid != u"color" &&
            dynamic_cast<const ContextItemInfo *>(&dragged) != nullptr;
    case QVObjectType::folder:
        if (kids.isEmpty())
            return false;
        // Opens only if a child could be the next step: a folder that holds nothing but projects
        // opens for a dragged task, but not for a dragged project.
        if (dynamic_cast<const FolderItemInfo *>(&dragged) || dynamic_cast<const ProjectItemInfo *>(&dragged))
            return anyChild(QVObjectType::folder);
        if (dynamic_cast<const TaskItemInfo *>(&dragged))
            return anyChild(QVObjectType::project);
        return false;
    case QVObjectType::fileFolder: {
        if (!m_item.fileFolderType || kids.isEmpty())
            return false;
        // A folder does not open for itself, and folders of another kind do not open it either: a
        // media folder stays shut for an audio folder.
        if (const auto *folder = dynamic_cast<const FileFolderItemInfo *>(&dragged))
            return folder->uuid != m_item.uuid && folder->type == *m_item.fileFolderType;
        return matchesKind(dragged, *m_item.fileFolderType);
    }
    default:
        return false;
    }
}

// Answers whether the dragged row may be dropped here and highlights this row if so. It only ever
// raises the highlight; accept and the leave callback take it away.
QCoro::Task<bool> NavigationTreeViewItem::willAccept(QVDragData data)
{
    if (!data.item)
        co_return false;
    // Runs before the validator and regardless of its answer, so a row that refuses the drop can
    // still open and offer its children.
    if (data.isFromList && !isExpanded() && expandsFor(*data.item))
        startHoverTimer();
    if (!m_bloc)
        co_return false;
    QPointer<NavigationTreeViewItem> self(this);
    const ParentValidator validator(m_bloc->services().files, targetOf(m_item));
    bool accepted = false;
    // A failed check counts as a refusal, and the exception does not reach the drag code.
    try {
        accepted = co_await validator.canBeParentFor(*data.item);
    } catch (const std::exception &error) {
        qWarning("A drop check of the side-bar tree failed: %s", error.what());
    }
    // The row can be deleted while the check is suspended, so members may be used again only after
    // this test.
    if (!self)
        co_return false;
    if (accepted)
        setHighlight(true);
    co_return accepted;
}

void NavigationTreeViewItem::accept(const QVDragData &data)
{
    cancelHoverTimer();
    // Only queues the move: the holder validates it once more before storing, as the tree may have
    // changed since the hover.
    if (m_bloc && data.item)
        m_bloc->add(NTVChangeParentEvent { data.item->uuid, movedKind(*data.item), m_item.uuid });
    setHighlight(false);
}

QCoro::Task<std::optional<bool>> NavigationTreeViewItem::filesEnter(QVFileDropData data)
{
    // Files start the countdown whatever their kind; expandsFor is not consulted, as there is no
    // list row to examine.
    if (!isExpanded())
        startHoverTimer();
    if (!m_bloc)
        co_return false;
    // The check works on file names alone and without suspending, so no guard is needed after it.
    // Missing names are checked as an empty list.
    const bool accepted = ParentValidator(m_bloc->services().files, targetOf(m_item))
                              .canBeParentForFiles(data.fileNames.value_or(QStringList {}));
    if (accepted)
        setHighlight(true);
    co_return accepted;
}

void NavigationTreeViewItem::filesDropped(QVFileDropData data)
{
    cancelHoverTimer();
    setHighlight(false);
    // The provider function may be unset and may also return null; in both cases the dropped files
    // are ignored, but the highlight is already gone.
    if (!m_bloc || !m_bloc->services().fileDropBloc)
        return;
    if (FileDropBloc *drops = m_bloc->services().fileDropBloc())
        drops->add(FileDropEvent::dropFiles(
            data.files.value_or(QList<PlatformFileData> {}), QVObjectType::fileFolder,
            ParentValidator::storedParent(m_item.uuid), m_item.fileFolderType));
}

// Describes this row as a file folder, which fits because only such rows can be picked up. A
// missing kind falls back to file.
QVDragData NavigationTreeViewItem::dragData() const
{
    auto row = std::make_shared<FileFolderItemInfo>();
    row->uuid = m_item.uuid;
    row->title = m_item.title;
    row->type = m_item.fileFolderType.value_or(QVFileFolderType::file);
    return { row, false };
}

bool NavigationTreeViewItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Reset here because the release of a title tap is consumed by the content's own
            // filter and never gets to this one, so the timer may have set the flag after an
            // earlier tap.
            m_dragArmed = false;
            m_pressPosition = mouse->globalPosition().toPoint();
            m_pressTimer->start();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        // The first move after arming both starts the drag and places the picture. From then on
        // moves and the release are consumed and go no further.
        if (!m_dragging && m_dragArmed)
            dragStarted();
        if (m_dragging) {
            dragMoved(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressTimer->stop();
        m_dragArmed = false;
        if (m_dragging) {
            dragEnded();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationTreeViewItem::dragStarted()
{
    m_dragging = true;
    // Kept in global coordinates, because the grab offset is measured from the row's position at
    // the start.
    m_ownBox = QRect(mapToGlobal(QPoint(0, 0)), size());
    if (m_currentTarget)
        m_currentTarget->didLeave();
    m_currentTarget = nullptr;
    m_grabOffset.reset();

    QWidget *window = this->window();
    const QSize box(feedbackWidth, height());
    // A second content widget, never shown, is rendered into the picture at feedbackWidth,
    // whatever the real width of the row.
    NavigationTreeViewItemContent copy(m_item, m_selected);
    copy.resize(box);
    m_feedback = new QLabel(window);
    // The picture lies under the pointer and must not take the mouse events that drive the drag.
    m_feedback->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_feedback->setPixmap(copy.grab());
    m_feedback->resize(box);
    m_feedback->show();
    m_feedback->raise();
    // The row's place stays, drawn fully transparent.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
}

// Moves the picture and reports target changes. With the row at (100, 200) and the press at (130,
// 210) the offset is (30, 10); a pointer at (150, 260) puts the picture at (120, 250) and the
// probe at (128, 254).
void NavigationTreeViewItem::dragMoved(QPoint globalPosition)
{
    if (!m_grabOffset)
        m_grabOffset = m_pressPosition - m_ownBox.topLeft();
    const QPoint topLeft = globalPosition - *m_grabOffset;
    if (m_feedback)
        m_feedback->move(m_feedback->parentWidget()->mapFromGlobal(topLeft));
    // The target is looked up near the picture's top left corner, not under the pointer.
    const QPoint probe = topLeft + QPoint(8, 4);
    QVDragTarget *target = QVDragTargetLocator::findDragTargetAtPosition(probe, window());
    // A target is entered once, not on every move, so its check does not start over with each
    // mouse event.
    if (target == m_currentTarget)
        return;
    if (m_currentTarget)
        m_currentTarget->didLeave();
    m_currentTarget = target;
    if (target) {
        // The result is not used, so the drag goes on without waiting for the target's answer.
        auto entered = target->didEnter(dragData());
        Q_UNUSED(entered);
    }
}

void NavigationTreeViewItem::dragEnded()
{
    // Cleared before the target is called, so events handled in the meantime no longer count as
    // part of this drag.
    m_dragging = false;
    if (QVDragTarget *target = m_currentTarget) {
        // The drop comes before the leave, which then lets the target clean up as after any drag.
        target->didDrop(dragData());
        target->didLeave();
    }
    m_currentTarget = nullptr;
    m_grabOffset.reset();
    m_ownBox = {};
    delete m_feedback;
    m_feedback = nullptr;
    // Removing the effect makes the row visible again; Qt deletes the effect object, which the
    // widget owns.
    setGraphicsEffect(nullptr);
}

// The content.

NavigationTreeViewItemContent::NavigationTreeViewItemContent(TreeItemData item, bool selected,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_selected(selected)
{
    setObjectName(QStringLiteral("NavigationTreeViewItemContent"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

void NavigationTreeViewItemContent::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void NavigationTreeViewItemContent::setTapActions(std::function<void()> onTitle, std::function<void()> beside)
{
    m_onTitle = std::move(onTitle);
    m_beside = std::move(beside);
}

// Measuring and painting both use this font; if they differed, the wrapped lines and the tap area
// would no longer match what is drawn.
QFont NavigationTreeViewItemContent::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

// Splits the title into at most three lines. The text gets the width minus 66 pixels, so 134 of
// 200, but never less than 20.
QStringList NavigationTreeViewItemContent::titleLines(int width) const
{
    const int textWidth =
        qMax(20, width - leftPadding - glyphSpace - glyphSize - glyphToTitle - rightPadding);
    QTextLayout layout(m_item.title, titleFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        // With two lines collected, the third takes the whole rest of the title and is cut with an
        // ellipsis if too long; simplified() folds line breaks and repeated spaces into single
        // spaces.
        if (lines.size() == maxTitleLines - 1) {
            const QString rest = m_item.title.mid(line.textStart());
            lines.append(QFontMetrics(titleFont()).elidedText(rest.simplified(), Qt::ElideRight, textWidth));
            break;
        }
        lines.append(m_item.title.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Height and title area are computed from the number of lines, so there has to be at least
    // one.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

int NavigationTreeViewItemContent::heightForWidth(int width) const
{
    const int lineHeight = QFontMetrics(titleFont()).height();
    // With a line height of 15, one line gives 15 + 12 = 27 and is raised to 28, while two lines
    // give 42.
    return qMax(28, int(titleLines(width).size()) * lineHeight + 2 * verticalPadding);
}

QSize NavigationTreeViewItemContent::sizeHint() const
{
    // The height depends on how the title wraps at the present width, with 200 as the least width
    // assumed.
    const int width = qMax(200, this->width());
    return { width, heightForWidth(width) };
}

QSize NavigationTreeViewItemContent::minimumSizeHint() const
{
    return { leftPadding + glyphSize + glyphToTitle + 20, 28 };
}

// Covers only the text, as wide as its longest line, so a tap to the right of a short title counts
// as beside it.
QRect NavigationTreeViewItemContent::titleRect() const
{
    const QStringList lines = titleLines(width());
    const QFontMetrics metrics(titleFont());
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int x = leftPadding + glyphSpace + glyphSize + glyphToTitle;
    return { x, verticalPadding, widest, int(lines.size()) * metrics.height() };
}

QColor NavigationTreeViewItemContent::titleColor() const
{
    // Selection changes the title colour in dark mode only; in light mode the painted background
    // alone marks the row.
    if (ui::isDarkMode(this))
        return m_selected ? QColor::fromRgba(0xFF66A1FF) : QColor::fromRgba(0xFFD9D9D9);
    return QColor::fromRgba(0xFF474747);
}

void NavigationTreeViewItemContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected || m_highlighted) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 16, 16);
        painter.fillPath(path, selectionColor);
    }
    const QFontMetrics metrics(titleFont());
    const int lineHeight = metrics.height();
    // Centred on the first title line, not on the whole block: with a line height of 18 the glyph
    // starts at 6 + 2 = 8.
    const QRect glyphBox(leftPadding + glyphSpace, verticalPadding + (lineHeight - glyphSize) / 2, glyphSize,
                         glyphSize);
    const QColor text = titleColor();
    // An asset takes precedence over the font icon and ignores the item's colour. If the SVG
    // cannot be loaded, the space stays empty.
    if (m_item.assetPath) {
        QSvgRenderer renderer(QStringLiteral(":/") + *m_item.assetPath);
        if (renderer.isValid()) {
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, glyphBox);
        }
    } else {
        painter.setFont(IconHelper::iconFont(glyphSize));
        painter.setPen(m_item.color.value_or(text));
        // Two extra pixels on each side give the 14 pixel icon a box of 18.
        painter.drawText(glyphBox.adjusted(-2, -2, 2, 2), Qt::AlignCenter, QString(m_item.icon));
    }
    painter.setFont(titleFont());
    painter.setPen(text);
    int y = verticalPadding;
    // QRect::right() is the last pixel inside the box, hence the + 1; the result is 54, the same x
    // as in titleRect.
    const int x = glyphBox.right() + 1 + glyphToTitle;
    for (const QString &line : titleLines(width())) {
        painter.drawText(QRect(x, y, width() - x - rightPadding, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void NavigationTreeViewItemContent::showEvent(QShowEvent *event)
{
    // Ahead of the row container's own watch: a tap on the title is the title's alone.
    removeEventFilter(this);
    // Qt asks the filter installed last first, so installing it anew on every show puts it ahead
    // of those added before.
    installEventFilter(this);
    QWidget::showEvent(event);
}

// The widget filters its own events. Presses pass through, so that a long press can still arm a
// drag; only the release of a tap on the title is consumed.
bool NavigationTreeViewItemContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressAt = mouse->position().toPoint();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        // Distance is measured as horizontal plus vertical: with a drag distance of 10, moving by
        // 6 and 3 is still a tap, by 6 and 4 no longer.
        const bool isTap =
            (at - m_pressAt).manhattanLength() < QApplication::startDragDistance() && rect().contains(at);
        if (!isTap)
            return false;
        if (titleRect().adjusted(-4, -2, 4, 2).contains(at)) {
            // The action runs from the event loop once this handler has returned, as it may lead
            // to this widget's deletion; if the widget goes first, Qt drops the call. A selected
            // row has no action here, yet its release is consumed all the same.
            if (m_onTitle)
                QTimer::singleShot(0, this, m_onTitle);
            return true;
        }
        if (m_beside)
            QTimer::singleShot(0, this, m_beside);
    }
    return false;
}
