/*
 * Builds one object row as nested tap areas around a header, an optional secondary block and an
 * optional memo, and paints the card behind them. The constructor builds everything once from
 * `m_fields`; parts that a row lacks leave their pointers null, and later methods check for that.
 * Taps on the leading view and on the memo go through `leadingTapped()`, those on the title, the
 * secondary block and the frame call `onTap` directly. Hovering is passed on to the action bar,
 * while hovering files change the border that `paintEvent()` draws.
 */
#include "features/lists/common/base_list_item.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/d_item_action_bar.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/lists/common/row_palette.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <initializer_list>

namespace {

constexpr int leadingPadding = 16;
constexpr int defaultIndent = 52;
constexpr int innerPadding = 12;

// Compares with reserved ids, which are plain words in the place of a uuid; the match is exact and
// case-sensitive.
bool isUuid(const QString &uuid, std::initializer_list<const char16_t *> uuids)
{
    for (const char16_t *candidate : uuids) {
        if (uuid == QStringView(candidate))
            return true;
    }
    return false;
}

} // namespace

BaseListItem::BaseListItem(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
{
    // Makes Qt repaint the row when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    if (m_fields.onFilesDropped) {
        // The drop handlers hold a guarded pointer because an answer may come after the row is
        // gone. `canAccept` is copied into the handler, so asking does not need the row's fields.
        const QPointer<BaseListItem> self(this);
        QVFileDropTarget::attach(
            this,
            { .onDragEnter =
                  [self, canAccept = m_fields.canAcceptFiles](QVFileDropData data) {
                      return askAcceptance(self, canAccept, data.fileNames.value_or(QStringList {}));
                  },
              .onDrop =
                  [self](QVFileDropData data) {
                      if (!self)
                          return;
                      self->setFilesHovering(false);
                      QStringList paths;
                      // A file without a path adds an empty string, so the list has one entry for
                      // each dropped file, in the same order.
                      for (const PlatformFileData &file : data.files.value_or(QList<PlatformFileData> {}))
                          paths.append(file.path.value_or(QString()));
                      self->m_fields.onFilesDropped(self, paths);
                  },
              .onDragLeave =
                  [self] {
                      if (self)
                          self->setFilesHovering(false);
                  } });
    }

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Leaves room for the border that `paintEvent()` draws: 4 pixels at the sides, and 4 + 12 / 2
    // = 10 above and below.
    column->setContentsMargins(borderWidth, borderWidth + innerPadding / 2, borderWidth,
                               borderWidth + innerPadding / 2);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    if (QWidget *secondary = buildSecondary())
        column->addWidget(secondary);
    if (m_fields.memo)
        column->addWidget(buildMemo());

    m_frameTap = new TapArea(content);
    m_frameTap->setHitTestBehavior(HitTestBehavior::opaque);
    // Set only when there is something to call, because `openRow()` asks the tap area whether it
    // has an action.
    if (m_fields.onTap)
        m_frameTap->setOnTap(m_fields.onTap);
    // Screen readers name the row by its title and tell whether it is done.
    m_frameTap->setAccessibleName(m_fields.title);
    m_frameTap->setAccessibleChecked(m_fields.checked);
    if (m_fields.subtitle)
        m_frameTap->setAccessibleDescription(*m_fields.subtitle);
    QList<PopupMenuItemData> entries;
    // The entries are asked for once, while the row is built, and not at each right click. What
    // they depend on must be known by then.
    if (m_fields.onShowContextMenu)
        entries = m_fields.onShowContextMenu();
    auto *menuRegion = new QVContextMenuRegion(m_frameTap, entries);
    menuRegion->setHitTestBehavior(HitTestBehavior::opaque);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
    layout->addWidget(menuRegion);

    // Comes after the building steps, so that the labels exist when `applyTheme()` looks for them.
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

BaseListItem::~BaseListItem() = default;

ListObjectData BaseListItem::listObjectData() const
{
    return { m_fields.objectType, m_fields.uuid };
}

// Lays out the leading view and the title area side by side, each in its own tap area. The title
// area also contains the action bar when actions are enabled.
QWidget *BaseListItem::buildHeader()
{
    auto *header = new QWidget;
    header->setMinimumHeight(26);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, leadingPadding, 0);
    row->setSpacing(0);

    m_leadingHolder = new QWidget;
    auto *holderLayout = new QHBoxLayout(m_leadingHolder);
    holderLayout->setContentsMargins(leadingPadding, 0, leadingPadding, 0);
    // Without a builder `m_leading` stays null and the holder is only its side padding, 16 + 16 =
    // 32 pixels, which can still be tapped.
    if (m_fields.leadingBuilder) {
        m_leading = m_fields.leadingBuilder(false);
        holderLayout->addWidget(m_leading, 0, Qt::AlignTop);
    }
    m_leadingTap = new TapArea(m_leadingHolder);
    m_leadingTap->setHitTestBehavior(HitTestBehavior::opaque);
    // Either callback is enough here, as `leadingTapped()` falls back to `onTap`. `toggleRow()` is
    // stricter and wants `onComplete`, so Space does not open a row that cannot be completed.
    if (m_fields.onComplete || m_fields.onTap)
        m_leadingTap->setOnTap([self = QPointer(this)] {
            if (self)
                self->leadingTapped();
        });
    m_leadingTap->setAccessibleName(m_fields.title);
    m_leadingTap->setAccessibleChecked(m_fields.checked);
    row->addWidget(m_leadingTap, 0, Qt::AlignTop);

    auto *titleArea = new QWidget;
    auto *titleRow = new QHBoxLayout(titleArea);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    // A built title leaves `m_titleLabel` null, so `applyTheme()` does not style it and its
    // builder has to.
    if (m_fields.titleBuilder) {
        titleRow->addWidget(m_fields.titleBuilder(), 1);
    } else {
        m_titleLabel = new QLabel(m_fields.title);
        // Shows markup in a user's title as typed instead of rendering it.
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setWordWrap(true);
        m_titleLabel->setMinimumHeight(22);
        titleRow->addWidget(m_titleLabel, 1);
    }
    if (m_fields.actionsEnabled) {
        const QString &uuid = m_fields.uuid;
        const bool oneStep = uuid == u"1_step_actions";
        // Rows with these ids get no memo action, and their edit action does nothing. Only
        // "1_step_actions" also loses the context action: a project row with the id "color" would
        // still have it.
        const bool fixedObject = isUuid(uuid, { u"1_step_actions", u"color", u"priority" });
        DItemActionBar::Fields bar;
        bar.isHovered = m_hovered;
        bar.hasMemo = m_fields.memo.has_value();
        bar.isFavorite = m_fields.isFavorite;
        bar.hasResources = m_fields.hasResources;
        // The callback is set even for fixed objects; the check inside makes it do nothing for
        // them. The two flags ask for the memo and the resources, so a plain edit passes false for
        // both.
        bar.onEdit = [this, fixedObject] {
            if (!fixedObject && m_fields.onEdit)
                m_fields.onEdit(false, false);
        };
        const bool canHaveContexts =
            m_fields.objectType == QVObjectType::task || m_fields.objectType == QVObjectType::project;
        if (canHaveContexts && !oneStep) {
            bar.onAddContext = [this] {
                ObjectSelectionRequest request;
                request.selectionType = QVObjectType::context;
                request.objectType = m_fields.objectType;
                request.uuid = m_fields.uuid;
                ListRowActions::showObjectSelection(this, request);
            };
        }
        if (!fixedObject) {
            // An existing memo folds or unfolds in place. Without one there is no memo block to
            // toggle, so the editor is opened at the memo instead.
            bar.onMemo = [this] {
                if (m_fields.memo)
                    toggleMemo();
                else if (m_fields.onEdit)
                    m_fields.onEdit(true, false);
            };
        }
        bar.onFavorite = m_fields.onFavorite;
        bar.onResourcesTap = [this] {
            if (m_fields.onEdit)
                m_fields.onEdit(false, true);
        };
        m_actionBar = new DItemActionBar(std::move(bar));
        titleRow->addWidget(m_actionBar, 0, Qt::AlignTop);
    }
    m_titleTap = new TapArea(titleArea);
    m_titleTap->setHitTestBehavior(HitTestBehavior::opaque);
    if (m_fields.onTap)
        m_titleTap->setOnTap(m_fields.onTap);
    row->addWidget(m_titleTap, 1);
    return header;
}

// Returns null when there is neither a subtitle nor extra content, and the constructor then adds
// no block. The extra content is built first because its builder may itself return null.
QWidget *BaseListItem::buildSecondary()
{
    QWidget *extra = m_fields.extraContentBuilder ? m_fields.extraContentBuilder() : nullptr;
    if (!m_fields.subtitle && !extra)
        return nullptr;
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    const QMargins padding = m_fields.extraContentPaddingGetter ? m_fields.extraContentPaddingGetter()
                                                                : QMargins(defaultIndent, 0, 0, 0);
    // The right padding is never below 16, whatever the getter returns: the default margins (52,
    // 0, 0, 0) become 52 on the left and 16 on the right, while a right margin of 24 stays 24.
    column->setContentsMargins(padding.left(), padding.top(), std::max(padding.right(), leadingPadding),
                               padding.bottom());
    column->setSpacing(0);
    if (m_fields.subtitle) {
        m_subtitleLabel = new QLabel(*m_fields.subtitle);
        m_subtitleLabel->setTextFormat(Qt::PlainText);
        m_subtitleLabel->setWordWrap(true);
        column->addWidget(m_subtitleLabel);
        // The gap separates the two parts, so a subtitle on its own gets none.
        if (extra)
            column->addSpacing(6);
    }
    if (extra)
        column->addWidget(extra);
    auto *tap = new TapArea(block);
    tap->setHitTestBehavior(HitTestBehavior::opaque);
    if (m_fields.onTap)
        tap->setOnTap(m_fields.onTap);
    return tap;
}

// Called only when there is a memo. The block starts folded, with a maximum height of 0 that
// `toggleMemo()` animates.
QWidget *BaseListItem::buildMemo()
{
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(defaultIndent, 12, leadingPadding, 0);
    m_memoText = new LinkedText(m_fields.memo);
    m_memoText->setWordWrap(true);
    layout->addWidget(m_memoText);
    // The memo belongs to the leading tap area.
    auto *tap = new TapArea(inner);
    tap->setHitTestBehavior(HitTestBehavior::opaque);
    if (m_fields.onComplete || m_fields.onTap)
        tap->setOnTap([self = QPointer(this)] {
            if (self)
                self->leadingTapped();
        });
    m_memoBlock = tap;
    m_memoBlock->setMaximumHeight(0);
    return m_memoBlock;
}

// Returns false when the row has no tap action, so the caller can tell that nothing happened.
bool BaseListItem::openRow()
{
    if (!m_frameTap->hasTapAction())
        return false;
    m_frameTap->activate();
    return true;
}

bool BaseListItem::toggleRow()
{
    if (!m_fields.onComplete || !m_leadingTap->hasTapAction())
        return false;
    m_leadingTap->activate();
    return true;
}

// Shows the pressed look first and runs the callback 50 ms later, which gives the event loop time
// to paint it. Only a row with `onComplete` changes its look; one that merely opens keeps its
// leading view. `m_pressed` is not set back, as a changed object arrives as a new row.
void BaseListItem::leadingTapped()
{
    if (m_fields.onComplete) {
        m_pressed = true;
        if (m_fields.leadingBuilder && m_leading) {
            QWidget *pressedView = m_fields.leadingBuilder(true);
            // `replaceWidget()` hands the old layout item to the caller, hence the delete. It does
            // not delete the old view, which goes separately and only once control is back in the
            // event loop, since this code may be running inside a tap on it.
            delete m_leadingHolder->layout()->replaceWidget(m_leading, pressedView);
            m_leading->deleteLater();
            m_leading = pressedView;
        }
    }
    // With the row as context object the timer is dropped if the row is destroyed during the
    // delay.
    QTimer::singleShot(leadingDelayMs, this, [this] {
        if (m_fields.onComplete)
            m_fields.onComplete();
        else if (m_fields.onTap)
            m_fields.onTap();
    });
}

void BaseListItem::toggleMemo()
{
    m_memoUnfolded = !m_memoUnfolded;
    // Taken from the size hint, because the folded block's real height is 0.
    const int full = m_memoBlock->sizeHint().height();
    auto *animation = new QPropertyAnimation(m_memoBlock, "maximumHeight", m_memoBlock);
    animation->setDuration(memoAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(m_memoBlock->maximumHeight());
    animation->setEndValue(m_memoUnfolded ? full : 0);
    if (m_memoUnfolded) {
        // Lifts the limit after unfolding, so the memo can grow when a narrower row wraps it into
        // more lines. The flag is checked again because the memo may have been folded while the
        // animation was still running.
        connect(animation, &QPropertyAnimation::finished, m_memoBlock, [this] {
            if (m_memoUnfolded)
                m_memoBlock->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The order decides: hovering files win even on a row without a border colour, and being grayed
// only recolours a border that exists. A grayed row without a border colour stays transparent.
QColor BaseListItem::effectiveBorderColor() const
{
    if (m_filesHovering)
        return QColor::fromRgba(RowPalette::accent);
    if (!m_fields.borderColor)
        return Qt::transparent;
    if (m_fields.grayed)
        return QColor::fromRgba(RowPalette::grey);
    return *m_fields.borderColor;
}

void BaseListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is smaller than the widget by the margins: a row of 400 x 60 has a card of 384 x 52
    // at (8, 4).
    const QRectF card =
        QRectF(rect()).adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RowPalette::cardBackground(ui::isDarkMode(this)));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    const QColor border = effectiveBorderColor();
    if (border.alpha() == 0)
        return;
    // A pen is centred on its path, so the path is moved in by 4 / 2 = 2 pixels to keep the whole
    // stroke on the card. The radius shrinks to 22 for the same reason, and the outer edge keeps
    // the card's 24.
    const qreal half = borderWidth / 2.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, borderWidth));
    painter.drawRoundedRect(card.adjusted(half, half, -half, -half), cornerRadius - half,
                            cornerRadius - half);
}

void BaseListItem::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    if (m_actionBar)
        m_actionBar->setHovered(true);
}

void BaseListItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    if (m_actionBar)
        m_actionBar->setHovered(false);
}

// Static, with its arguments taken by value, so that it can finish after the row is gone; `self`
// is therefore checked again after the wait. Without `canAccept` the answer is yes. A refusal also
// clears the accent border.
QCoro::Task<std::optional<bool>>
BaseListItem::askAcceptance(QPointer<BaseListItem> self,
                            std::function<QCoro::Task<bool>(const QWidget *, QStringList)> canAccept,
                            QStringList fileNames)
{
    const bool accepted = canAccept ? co_await canAccept(self, std::move(fileNames)) : true;
    if (self)
        self->setFilesHovering(accepted);
    co_return accepted;
}

void BaseListItem::setFilesHovering(bool hovering)
{
    if (hovering == m_filesHovering)
        return;
    m_filesHovering = hovering;
    update();
}

// Sets fonts and colours on the labels that exist. Grey wins over the theme for a grayed row;
// otherwise the title follows dark mode and the subtitle is the same dark grey in both.
void BaseListItem::applyTheme()
{
    const bool dark = ui::isDarkMode(this);
    if (m_titleLabel) {
        QFont font = m_titleLabel->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        m_titleLabel->setFont(font);
        QPalette palette = m_titleLabel->palette();
        palette.setColor(QPalette::WindowText,
                         m_fields.grayed ? QColor::fromRgba(RowPalette::grey) : RowPalette::titleText(dark));
        m_titleLabel->setPalette(palette);
    }
    if (m_subtitleLabel) {
        QFont font = m_subtitleLabel->font();
        font.setPixelSize(12);
        m_subtitleLabel->setFont(font);
        QPalette palette = m_subtitleLabel->palette();
        palette.setColor(QPalette::WindowText,
                         QColor::fromRgba(m_fields.grayed ? RowPalette::grey : RowPalette::darkGrey));
        m_subtitleLabel->setPalette(palette);
    }
    // The card background depends on dark mode too and is painted by hand, so it needs its own
    // repaint.
    update();
}
