/*
 * Builds a pill-shaped chip from a glyph and an optional title, wrapped in one tap area, over a
 * background the chip paints itself. A tap runs the caller's handler if there is one, and
 * otherwise opens the object picker for the surrounding row; a double tap goes to the linked
 * object's location. The object type and uuid decide the glyph, the colours and which of these
 * gestures are connected. Theme changes pass through applyTheme, which recolours the children and
 * repaints the pill.
 */
#include "features/lists/common/linked_object_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/list_object_scope.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/row_palette.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr char16_t folderGlyph = 0xE80E;
constexpr char16_t contextGlyph = 0xE84D;
constexpr char16_t fileGlyph = 0xE86D;
constexpr int linkedGlyphSize = 11;
constexpr qreal chipRadius = 16;

// The chip's text on one line: a chip narrower than its text shows the text shortened with an
// ellipsis, never broken over two lines inside the pill.
class ChipText : public QLabel
{
public:
    explicit ChipText(const QString &text)
        : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Lets a layout shrink the label down to the width of one ellipsis; QLabel's own minimum would
    // hold a single-line text at its full width, and eliding could never happen.
    QSize minimumSizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")),
                     QLabel::minimumSizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect box = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // The text is shortened at paint time to the current width, so text() still returns the
        // full title.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// The chip's own kinds; rows build no other, so another kind is refused as a programming error.
bool isLinkable(QVObjectType type)
{
    if (type == QVObjectType::folder || type == QVObjectType::project || type == QVObjectType::context)
        return true;
    qWarning().noquote() << "A chip cannot link an object of type" << enumName(type);
    return false;
}

} // namespace

// The glyph view is created by calling glyph(), which reads m_info, so m_info must stay declared
// before m_glyph in the class.
LinkedObjectItem::LinkedObjectItem(LinkedObjectInfo info, bool grayed, std::optional<QColor> backgroundColor,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_grayed(grayed)
    , m_background(std::move(backgroundColor))
    , m_onTap(std::move(onTap))
    , m_body(new QWidget)
    , m_glyph(new GlyphView(glyph(), linkedGlyphSize, QColor()))
{
    auto *bodyLayout = new QHBoxLayout(m_body);
    // A coloured chip draws its border inside these margins: its padding is 10 x 6 inside the
    // border, so every chip has the same outer size.
    bodyLayout->setContentsMargins(12, 8, 12, 8);
    bodyLayout->setSpacing(6);
    bodyLayout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    // An empty title gives a chip with only a glyph; m_text then stays null, which applyTheme
    // checks for.
    if (!m_info.title.isEmpty()) {
        m_text = new ChipText(m_info.title);
        bodyLayout->addWidget(m_text, 1);
    }
    m_tapArea = new TapArea(m_body, this);
    m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    const bool isResource = m_info.objectType == QVObjectType::resource;
    // A resource chip without a handler gets no tap action, since the picker behind tapped() does
    // not take resources.
    if (!isResource || m_onTap)
        m_tapArea->setOnTap([self = QPointer(this)] {
            if (self)
                self->tapped();
        });
    // Without a uuid there is no screen to open, so no double tap is connected.
    if (m_info.uuid && !isResource) {
        m_tapArea->setOnDoubleTap([this] {
            if (!isLinkable(m_info.objectType))
                return;
            if (const std::optional<QString> location = locationOf(m_info))
                ListRowActions::openLocation(this, *location);
        });
    }
    m_tapArea->setMouseCursor(isResource ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tapArea);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

// Only a context with a uuid can have a colour of its own; no value means that the chip has no
// border and its glyph takes the text colour.
std::optional<QColor> LinkedObjectItem::customColor() const
{
    if (m_info.objectType == QVObjectType::context && m_info.uuid)
        return IconHelper::contextColorBy(*m_info.uuid);
    return std::nullopt;
}

QChar LinkedObjectItem::glyph() const
{
    switch (m_info.objectType) {
    case QVObjectType::context:
        return m_info.uuid ? IconHelper::contextIconBy(*m_info.uuid) : QChar(contextGlyph);
    case QVObjectType::project:
        // A project without an icon id uses icon 0.
        return IconHelper::projectIconBy(m_info.iconId.value_or(0));
    case QVObjectType::resource:
        return QChar(fileGlyph);
    default:
        return QChar(folderGlyph);
    }
}

QColor LinkedObjectItem::glyphColor() const
{
    const bool dark = ui::isDarkMode(this);
    // Graying wins over the context's own colour.
    if (m_grayed)
        return RowPalette::mutedGrey(dark);
    return customColor().value_or(RowPalette::chipText(dark));
}

std::optional<QString> LinkedObjectItem::locationOf(const LinkedObjectInfo &info)
{
    if (!info.uuid)
        return std::nullopt;
    switch (info.objectType) {
    case QVObjectType::folder:
        return RoutePaths::folder.locationWith({ *info.uuid });
    case QVObjectType::project:
        return RoutePaths::project.locationWith({ *info.uuid });
    case QVObjectType::context:
        return RoutePaths::context.locationWith({ *info.uuid });
    default:
        return std::nullopt;
    }
}

void LinkedObjectItem::tapped()
{
    // A caller's handler replaces the picker entirely and runs before the kind check, which is how
    // a resource chip can still react to taps.
    if (m_onTap) {
        m_onTap();
        return;
    }
    if (!isLinkable(m_info.objectType))
        return;
    // The row's object is looked up at the time of the tap; outside such a scope the tap does
    // nothing.
    const std::optional<ListObjectData> owner = ListObjectScope::of(this);
    if (!owner)
        return;
    ObjectSelectionRequest request;
    // Two objects meet in this request: selectionType is the kind to pick, taken from the chip,
    // while objectType and uuid name the row's object that gets the link. For a project chip on a
    // task's row, that is a project picked for the task, with the current project preselected.
    request.selectionType = m_info.objectType;
    request.objectType = owner->objectType;
    request.uuid = owner->uuid;
    request.preselectedUuid = m_info.uuid;
    ListRowActions::showObjectSelection(this, request);
}

void LinkedObjectItem::applyTheme()
{
    const bool dark = ui::isDarkMode(this);
    m_glyph->setColor(glyphColor());
    if (m_text) {
        // The existing font and palette are copied and changed in one property each, so their
        // other settings survive a theme change.
        QFont font = m_text->font();
        font.setPixelSize(12);
        m_text->setFont(font);
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText,
                         m_grayed ? RowPalette::mutedGrey(dark) : RowPalette::chipText(dark));
        m_text->setPalette(palette);
    }
    // The background and border are painted by the chip itself, so recolouring the children alone
    // would leave them in the old theme.
    update();
}

void LinkedObjectItem::paintEvent(QPaintEvent *)
{
    const bool dark = ui::isDarkMode(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background.value_or(RowPalette::chipBackground(dark)));
    painter.drawRoundedRect(box, chipRadius, chipRadius);
    if (const std::optional<QColor> custom = customColor()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_grayed ? RowPalette::mutedGrey(dark) : *custom, borderWidth));
        // A pen is centred on its path, so a 2-pixel border drawn on the edge would lose its outer
        // half to clipping. Moving the path in by 1 and reducing the radius from 16 to 15 keeps
        // the whole stroke inside and its outer edge on the pill's outline.
        const qreal half = borderWidth / 2.0;
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), chipRadius - half, chipRadius - half);
    }
}
